#include "dialogs/MailMenu.h"

#include "store/CollatedOrder.h"
#include "store/Entries.h"
#include "store/WipeText.h"

#include <QAction>
#include <QCollator>
#include <QSet>

#include <utility>

namespace {
const QString MailPicture = QStringLiteral(":/images/4-email__16px.svg");

bool IsAddressCharacter(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') || u == '-' || u == '_';
}
} // namespace

bool LooksLikeEmail(const QString& text)
{
    // One pass that stops at the first character no address has: most names, addresses of sites,
    // passwords and comments hold one early on.
    bool atSeen = false;
    bool dotAfterAt = false;
    for (const QChar c : text) {
        if (c == QLatin1Char('@')) {
            if (atSeen)
                return false;
            atSeen = true;
        } else if (c == QLatin1Char('.')) {
            dotAfterAt = dotAfterAt || atSeen;
        } else if (!IsAddressCharacter(c)) {
            return false;
        }
    }
    return dotAfterAt && !text.endsWith(QLatin1Char('.'));
}

namespace {
// The field texts that look like addresses, in field order: only these can be offered, so only these are
// kept (a database's other texts are neither held nor let go by the menu). A password is copied: the table
// wipes its own when it lets it go.
QStringList AddressLikeTexts(const TEntryTable& table, QStringList& passwordCopies)
{
    QStringList fields;
    for (int position = 1; position <= table.EntryCount; ++position) {
        const TEntry& entry = table[position];
        for (const QString* text :
             {&entry.Name, &entry.URL, &entry.UserName, &entry.Password, &entry.Email, &entry.Comment}) {
            if (!LooksLikeEmail(*text))
                continue;
            if (text == &entry.Password) {
                passwordCopies << OwnCopy(entry.Password);
                fields << passwordCopies.constLast();
            } else {
                fields << *text;
            }
        }
    }
    return fields;
}
} // namespace

QStringList MailAddresses(const QStringList& fields, const QCollator& collator)
{
    // Each text once, in the order first met: the same address in many entries costs one sort key.
    QStringList found;
    QSet<QString> seen;
    for (const QString& field : fields) {
        if (!LooksLikeEmail(field) || seen.contains(field))
            continue;
        seen.insert(field);
        found.append(field);
    }
    // A stable sort: among equal addresses the first met comes first and stays.
    const TCollatedOrder sorted = StableCollatedOrder(found, collator);
    const auto& keys = sorted.Keys;
    const auto& order = sorted.Order;

    QStringList addresses;
    int previous = -1;
    for (const int index : order) {
        if (previous >= 0 && keys[previous].compare(keys[index]) == 0)
            continue;
        addresses.append(found[index]);
        previous = index;
    }
    return addresses;
}

TPopupMenuMail::TPopupMenuMail()
{
    // No parent: the menu opens over dialogs while the main window that owns it is disabled.
    connect(this, &QMenu::aboutToShow, this, &TPopupMenuMail::BuildItems);
}

TPopupMenuMail::~TPopupMenuMail()
{
    LetGo();
}

void TPopupMenuMail::LetGo()
{
    clear(); // the items' captions share the addresses
    FAddresses.clear();
    FPendingFields.clear();
    for (QString& copy : FPasswordCopies)
        WipeText(copy);
    FPasswordCopies.clear();
}

void TPopupMenuMail::SetAddressesOf(const TEntryTable& table, const QCollator& collator)
{
    QStringList passwordCopies;
    QStringList fields = AddressLikeTexts(table, passwordCopies);
    LetGo();
    FPendingFields = std::move(fields);
    FPasswordCopies = std::move(passwordCopies);
    FCollator = std::make_unique<QCollator>(collator);
    FAddressesPending = true;
    FItemsStale = true;
}

const QStringList& TPopupMenuMail::Addresses() const
{
    if (FAddressesPending) {
        FAddresses = MailAddresses(FPendingFields, *FCollator);
        FPendingFields.clear();
        FAddressesPending = false;
    }
    return FAddresses;
}

void TPopupMenuMail::PopupAt(const QPoint& globalPos, TMailTarget target)
{
    FTarget = target;
    if (!Addresses().isEmpty())
        popup(globalPos);
}

TMailTarget TPopupMenuMail::TakeTarget()
{
    return std::exchange(FTarget, TMailTarget::None);
}

void TPopupMenuMail::BuildItems()
{
    if (!FItemsStale)
        return;
    FItemsStale = false;
    clear();
    const QIcon picture(MailPicture);
    const QStringList& addresses = Addresses();
    for (int i = 0; i < addresses.size(); ++i) {
        QAction* item = addAction(picture, addresses[i]);
        item->setData(i);
    }
}
