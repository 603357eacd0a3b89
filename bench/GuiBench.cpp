// The main window's work at 10000 entries, offscreen: the re-sort beside a plain collator sort of the
// names, the search, the e-mail suggestions, adding an entry and opening a database beside our own load of it.
#include "BenchData.h"
#include "GuiBenchSupport.h"
#include "PairedRounds.h"
#include "tests/support/DatabaseTestAccess.h"

#include "app/ApplicationWindows.h"
#include "app/Unit1.h"
#include "cipher/Codec.h"
#include "dbfile/DbFile.h"
#include "dialogs/MailMenu.h"
#include "dialogs/Search_form11.h"
#include "dialogs/item_add.h"
#include "platform/LabeledEdit.h"
#include "platform/SortableComboBox.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <stdexcept>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace {

// The program as after opening a database of `count` entries and one re-sort: the list is in sorted mode.
void OpenWith(TBenchProgram& program, int count)
{
    TForm1& form = program.Form;
    form.Database().SetFileName(QDir::home().filePath(QStringLiteral("bench.tvx")));
    TDatabaseTestAccess::State(form.Database()).DbPassword = BenchPassword;
    FillBenchTable(TDatabaseTestAccess::Entries(form.Database()), count);
    TDatabaseTestAccess::AnnounceLoad(form.Database());
    form.BuildMailMenu();
    form.SortEntries(form.Database().Entries()[1].Name);
    QCoreApplication::processEvents();
}

// Takes the shown entry out of table and list again, as a delete does.
void RemoveShownEntry(TForm1& form)
{
    const int position = form.Database().Entries().CurrentEntry;
    form.Database().Remove(position);
    form.ComboBox1->removeItem(position - 1);
}

// Names no table entry has: the entries after the table's own.
TEntry NewEntry(int count, std::int64_t iteration)
{
    return BenchEntry(count + static_cast<int>(iteration % 1000));
}

// The add dialog's work on the table and the list, then the re-sort; N is the count after the add.
void BM_SortEntries(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    TBenchProgram program;
    OpenWith(program, count - 1);
    TForm1& form = program.Form;
    for (auto _ : state) {
        state.PauseTiming();
        const TEntry entry = NewEntry(count, state.iterations());
        form.Database().Add(entry);
        form.ComboBox1->AddItem(entry.Name);
        state.ResumeTiming();
        form.SortEntries(entry.Name);
        state.PauseTiming();
        RemoveShownEntry(form);
        state.ResumeTiming();
    }
}

// The floor: the same N names, in the order the re-sort finds them, sorted with the list's collator.
void BM_CollatorSort(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    TBenchProgram program;
    OpenWith(program, count - 1);
    QStringList names = program.Form.Database().Entries().Names();
    names.append(NewEntry(count, 0).Name);
    const QCollator& collator = program.Form.ComboBox1->Collator();
    for (auto _ : state) {
        QStringList sorted = names;
        std::sort(sorted.begin(), sorted.end(), collator);
        benchmark::DoNotOptimize(sorted.data());
    }
}

// "bank" over all six fields, passwords included, with the result list shown.
void BM_Search(benchmark::State& state)
{
    TBenchProgram program;
    OpenWith(program, static_cast<int>(state.range(0)));
    TSearch& search = *program.Windows().Search;
    program.Form.KeresesClick();
    search.LabelSearch->setText(QStringLiteral("bank"));
    search.CheckBoxPasswords->setChecked(true);
    for (auto _ : state) {
        search.ButtonSearchClick();
        QCoreApplication::processEvents();
    }
    state.counters["hits"] = search.HitCount;
}

void BM_BuildMailMenu(benchmark::State& state)
{
    TBenchProgram program;
    OpenWith(program, static_cast<int>(state.range(0)));
    // The addresses are found on first use: ask for them, as opening the menu does.
    for (auto _ : state) {
        program.Form.BuildMailMenu();
        benchmark::DoNotOptimize(program.Form.MailMenu().Addresses().size());
    }
}

// From OK in the add dialog to the main window showing the new entry; N is the count after the add.
void BM_AddEntryEndToEnd(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    TBenchProgram program;
    OpenWith(program, count - 1);
    TForm1& form = program.Form;
    TItemAdd& dialog = *program.Windows().ItemAdd;
    for (auto _ : state) {
        state.PauseTiming();
        const TEntry entry = NewEntry(count, state.iterations());
        form.BejegyzesHozzadasa->trigger();
        dialog.LabeledEditPageName->setText(entry.Name);
        dialog.LabeledEditURL->setText(entry.URL);
        dialog.LabeledEditName->setText(entry.UserName);
        dialog.LabeledEditPass->setText(entry.Password);
        dialog.LabeledEditEmail->setText(entry.Email);
        dialog.LabeledEditComment->setText(entry.Comment);
        state.ResumeTiming();
        dialog.OKBtnClick();
        QCoreApplication::processEvents();
        state.PauseTiming();
        if (form.Database().Entries().EntryCount != count || form.LabeledEditURL->text() != entry.URL)
            state.SkipWithError("the new entry is not shown");
        RemoveShownEntry(form);
        state.ResumeTiming();
    }
}

void ReleaseFreedMemory()
{
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

// From OpenDatabaseFile with the right password typed to the first entry shown, paired with its floor:
// our own in-memory load of the same file, reading it included, in the same process. The ".bak" copy is
// written on the backup writer's thread meanwhile; it is waited for outside the timing, so that no copy
// runs into the next open. Before each side the freed memory goes back to the system, as a program that
// has just started has none to reuse: else whether a run finds its megabytes already mapped depends on
// what the allocator kept from the one before.
void BM_Open_OwnLoad(benchmark::State& state)
{
    constexpr int count = 10000;
    TBenchProgram program;
    TForm1& form = program.Form;
    const QString path = QDir::home().filePath(QStringLiteral("open.tvx"));
    if (const TOutcome written = WriteBenchDatabase(path, count); !written)
        state.SkipWithError(written.Reason().toUtf8().constData());
    // A fixed warm-up: the file in the page cache, the allocator's pools and the windows' first layout
    // behind us, so that the rounds measure the same thing.
    for (int warmUp = 0; warmUp < 3; ++warmUp) {
        form.BezarasClick();
        program.OpenFile(path, count);
        TDatabaseTestAccess::WaitForBackups(form.Database());
    }
    const TSide open{[&] {
                         if (!program.OpenFile(path, count))
                             throw std::runtime_error("the database did not open");
                     },
                     [&] {
                         form.BezarasClick();
                         ReleaseFreedMemory();
                     },
                     [&] { TDatabaseTestAccess::WaitForBackups(form.Database()); }};
    TCodec codec;
    auto table = std::make_unique<TEntryTable>();
    const TSide load{[&] {
                         QByteArray verificationBlock;
                         QByteArrayList dbFileLines;
                         if (!ReadDatabaseFile(path, verificationBlock, dbFileLines) ||
                             !CheckDatabasePassword(codec, BenchPassword, verificationBlock) ||
                             !LoadEntryBlock(codec, BenchPassword, dbFileLines, *table))
                             throw std::runtime_error("the file did not load");
                     },
                     [&] {
                         table->Clear();
                         ReleaseFreedMemory();
                     }};
    RunPairedRounds(state, "open 10000 end to end / (own load + file read)", open, load, 3);
}

} // namespace

BENCHMARK(BM_SortEntries)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
BENCHMARK(BM_CollatorSort)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
BENCHMARK(BM_Search)->Arg(10000)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
BENCHMARK(BM_BuildMailMenu)->Arg(10000)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
BENCHMARK(BM_AddEntryEndToEnd)->Arg(10000)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
BENCHMARK(BM_Open_OwnLoad)->Apply(PairedFigure);
