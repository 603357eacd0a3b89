#include "dialogs/MailMenu.h"

#include "store/CollatedOrder.h"
#include "store/Entries.h"
#include "store/WipeText.h"

#include <QAction>
#include <QCollator>
#include <QSet>

#include <array>
#include <utility>
#include <vector>

namespace {
const QString MailPicture = QStringLiteral(":/images/4-email__16px.svg");

// What each ASCII character is to the address test; every other character is no address's.
enum TAddressChar : unsigned char
{
    NotInAddress,
    InName, // letters, digits, '-' and '_'
    Dot,
    At
};

constexpr std::array<TAddressChar, 128> AddressChars = [] {
    std::array<TAddressChar, 128> kinds{};
    for (char c = 'A'; c <= 'Z'; ++c)
        kinds[static_cast<unsigned char>(c)] = InName;
    for (char c = 'a'; c <= 'z'; ++c)
        kinds[static_cast<unsigned char>(c)] = InName;
    for (char c = '0'; c <= '9'; ++c)
        kinds[static_cast<unsigned char>(c)] = InName;
    kinds['-'] = kinds['_'] = InName;
    kinds['.'] = Dot;
    kinds['@'] = At;
    return kinds;
}();
} // namespace

bool LooksLikeEmail(const QString& text)
{
    // One pass with a table that stops at the first character no address has: most names, addresses of
    // sites, passwords and comments hold one early on.
    bool atSeen = false;
    bool dotAfterAt = false;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        const TAddressChar kind = u < AddressChars.size() ? AddressChars[u] : NotInAddress;
        if (kind == InName)
            continue;
        if (kind == NotInAddress || (kind == At && atSeen))
            return false;
        atSeen = atSeen || kind == At;
        dotAfterAt = dotAfterAt || (kind == Dot && atSeen);
    }
    return dotAfterAt && !text.endsWith(QLatin1Char('.'));
}

namespace {
// The field texts that look like addresses, in field order, each ended by a line break, which no address
// holds: one block, however many there are, so that holding them and letting them go costs one allocation
// (an open after a close would otherwise free the old database's addresses one by one). The block is made
// at its final size, so no copy of a password in it is left behind in a freed smaller one.
QString AddressLikeTexts(const TEntryTable& table, bool& holdsPassword)
{
    std::vector<const QString*> found;
    qsizetype size = 0;
    for (int position = 1; position <= table.EntryCount; ++position) {
        const TEntry& entry = table[position];
        for (const QString* text :
             {&entry.Name, &entry.URL, &entry.UserName, &entry.Password, &entry.Email, &entry.Comment}) {
            if (!LooksLikeEmail(*text))
                continue;
            found.push_back(text);
            size += text->size() + 1;
            holdsPassword = holdsPassword || text == &entry.Password;
        }
    }
    QString texts;
    texts.reserve(size);
    for (const QString* text : found) {
        texts += *text;
        texts += u'\n';
    }
    return texts;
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
    FTable = nullptr;
    clear(); // the items' captions share the addresses
    FAddresses.clear();
    if (FHoldsPassword) {
        WipeText(FPendingTexts);
        for (QString& text : FTextsToWipe)
            WipeText(text);
    }
    FPendingTexts.clear();
    FTextsToWipe.clear();
    FHoldsPassword = false;
}

void TPopupMenuMail::SetAddressesOf(const TEntryTable& table, const QCollator& collator)
{
    LetGo();
    FTable = &table;
    FCollator = std::make_unique<QCollator>(collator);
    FAddressesPending = true;
    FItemsStale = true;
}

void TPopupMenuMail::TakeTexts() const
{
    if (!FTable)
        return;
    FPendingTexts = AddressLikeTexts(*FTable, FHoldsPassword);
    FTable = nullptr;
}

const QStringList& TPopupMenuMail::Addresses() const
{
    if (FAddressesPending) {
        TakeTexts();
        QStringList texts = FPendingTexts.split(u'\n', Qt::SkipEmptyParts);
        FAddresses = MailAddresses(texts, *FCollator);
        // The addresses share the texts' blocks: with a password among them, all are wiped when let go.
        if (FHoldsPassword) {
            WipeText(FPendingTexts);
            FTextsToWipe = std::move(texts);
        }
        FPendingTexts.clear();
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
