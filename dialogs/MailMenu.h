#pragma once

#include <QCollator>
#include <QMenu>
#include <QStringList>

#include <memory>

class TEntryTable;

// The address test of the suggestion menu: ASCII letters, digits, '-', '.', '_' and exactly one '@',
// with a '.' somewhere after the '@' and no '.' at the end.
bool LooksLikeEmail(const QString& text);

// Every text of `fields` (the entries' field texts in field order) that looks like an address, sorted by
// `collator`; of texts the collator finds equal only the first met is kept.
QStringList MailAddresses(const QStringList& fields, const QCollator& collator);

// Which field a chosen address goes into: the e-mail field the menu was opened from.
enum class TMailTarget
{
    None,
    ItemAddEmail,
    ItemEditEmail
};

// The e-mail suggestion menu: one item per known address, captioned with it, its index as data. The
// address list is replaced eagerly; the items are made only when the menu is about to show, so a
// change of the table costs no menu work while nobody looks. Chosen items arrive through triggered().
// The menu offers only the addresses of the table it was last set to, and whoever changes that table sets
// it anew (the main window does so whenever its table changed), so an emptied table (closed, a new
// database) offers nothing. An address kept in a password is the menu's own copy, which it wipes when it
// lets it go; whoever keeps an address beyond the next setting takes a copy of its own.
class TPopupMenuMail : public QMenu
{
    Q_OBJECT

public:
    TPopupMenuMail();
    ~TPopupMenuMail() override;

    // The addresses of `table`, found when they are first needed: an open or a re-sort costs no address
    // work while nobody opens the menu. Until then the menu reads the table itself, so it is set anew
    // whenever the table changes. What it offered before is let go, the copies of passwords wiped.
    void SetAddressesOf(const TEntryTable& table, const QCollator& collator);
    const QStringList& Addresses() const;
    // Opens the menu at a screen position for the field `target`; with no address known nothing opens.
    void PopupAt(const QPoint& globalPos, TMailTarget target);
    // The field the next chosen address goes into.
    TMailTarget Target() const { return FTarget; }
    // The target, which is then forgotten: a chosen address is put in once.
    TMailTarget TakeTarget();

private:
    void BuildItems();
    // Takes the texts from the table followed, if one is.
    void TakeTexts() const;
    // Drops the items and the addresses, the copies of passwords wiped.
    void LetGo();

    mutable const TEntryTable* FTable = nullptr; // followed until its texts are taken
    mutable QStringList FAddresses;
    mutable QString FPendingTexts;       // the texts that look like addresses, not yet sorted, one per line
    mutable QStringList FTextsToWipe;    // the texts the addresses were taken from, when a password is among them
    mutable bool FHoldsPassword = false; // a password is among the texts: they are wiped when let go
    std::unique_ptr<QCollator> FCollator;
    TMailTarget FTarget = TMailTarget::None;
    mutable bool FAddressesPending = false;
    bool FItemsStale = true;
};
