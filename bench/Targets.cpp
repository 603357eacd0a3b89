// Reads the merged figures of one `make bench` run and prints each target ratio beside its limit, marking
// the ones missed. Usage: bench_targets results.json
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QString>

#include <cmath>
#include <cstdio>
#include <functional>

namespace {

struct TFigures
{
    QMap<QString, double> Medians;   // seconds
    QMap<QString, double> Variation; // coefficient of variation of the repetitions
    QMap<QString, double> PeakMB;

    // NaN when the run has no such figure, so that its rows show as missing.
    double Median(const QString& name) const { return Medians.value(name, std::nan("")); }
};

double Seconds(double value, const QString& unit)
{
    if (unit == QLatin1String("ns"))
        return value * 1e-9;
    if (unit == QLatin1String("us"))
        return value * 1e-6;
    if (unit == QLatin1String("ms"))
        return value * 1e-3;
    return value;
}

TFigures ReadFigures(const QJsonArray& benchmarks)
{
    TFigures figures;
    for (const QJsonValue& value : benchmarks) {
        const QJsonObject run = value.toObject();
        // "BM_OpenEndToEnd/10000/min_time:2.000" counts as "BM_OpenEndToEnd/10000".
        QString name = run.value(QLatin1String("run_name")).toString();
        name.truncate(name.indexOf(QLatin1String("/min_time:")) < 0 ? name.size()
                                                                    : name.indexOf(QLatin1String("/min_time:")));
        const QString aggregate = run.value(QLatin1String("aggregate_name")).toString();
        const double time = run.value(QLatin1String("real_time")).toDouble();
        if (run.contains(QLatin1String("peak_MB")))
            figures.PeakMB[name] = run.value(QLatin1String("peak_MB")).toDouble();
        else if (aggregate == QLatin1String("median"))
            figures.Medians[name] = Seconds(time, run.value(QLatin1String("time_unit")).toString());
        else if (aggregate == QLatin1String("cv"))
            figures.Variation[name] = time;
    }
    return figures;
}

struct TTarget
{
    const char* Figure;
    std::function<double(const TFigures&)> Value;
    bool AtMost; // the value must be at most Limit (else at least)
    double Limit;
};

const TTarget Targets[] = {
    {"save 10000: ours / OpenSSL pipeline",
     [](const TFigures& f) { return f.Median("BM_SaveDb_Ours/10000") / f.Median("BM_SaveDb_OpenSSLPipeline/10000"); },
     true, 0.5},
    {"load 10000: ours / OpenSSL pipeline",
     [](const TFigures& f) { return f.Median("BM_LoadDb_Ours/10000") / f.Median("BM_LoadDb_OpenSSLPipeline/10000"); },
     true, 0.6},
    {"three 1 MiB OFB streams / (3 x OpenSSL OFB 1 MiB)",
     [](const TFigures& f) {
         return f.Median("BM_OfbThreeStreams_Ours/1048576") / (3 * f.Median("BM_Ofb_OpenSSL/1048576"));
     },
     true, 0.45},
    {"open end to end 10000 / OpenSSL pipeline load",
     [](const TFigures& f) { return f.Median("BM_OpenEndToEnd/10000") / f.Median("BM_LoadDb_OpenSSLPipeline/10000"); },
     true, 1.5},
    {"open end to end 10000: variation of repetitions",
     [](const TFigures& f) { return f.Variation.value("BM_OpenEndToEnd/10000", std::nan("")); }, true, 0.10},
    {"re-sort 1000 / collator sort 1000",
     [](const TFigures& f) { return f.Median("BM_SortEntries/1000") / f.Median("BM_CollatorSort/1000"); }, true, 2.0},
    {"portable OFB speed / OpenSSL's (1 MiB)",
     [](const TFigures& f) { return f.Median("BM_Ofb_OpenSSL/1048576") / f.Median("BM_Ofb_OursPortable/1048576"); },
     false, 0.25},
    {"peak memory, 10000 entries open (MB)",
     [](const TFigures& f) { return f.PeakMB.value("PeakMemory_OpenDb/10000", std::nan("")); }, true, 60.0},
};

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s results.json\n", argv[0]);
        return 2;
    }
    QFile file(QString::fromLocal8Bit(argv[1]));
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "%s: %s\n", argv[1], qPrintable(file.errorString()));
        return 1;
    }
    const TFigures figures =
        ReadFigures(QJsonDocument::fromJson(file.readAll()).object().value(QLatin1String("benchmarks")).toArray());
    std::printf("\nTargets (medians of this run)\n%-52s %9s %10s\n", "figure", "value", "target");
    int missed = 0;
    for (const TTarget& target : Targets) {
        const double value = target.Value(figures);
        const bool met = target.AtMost ? value <= target.Limit : value >= target.Limit; // false for NaN
        missed += met ? 0 : 1;
        std::printf("%-52s %9.3f %3s %6.2f %s\n", target.Figure, value, target.AtMost ? "<=" : ">=", target.Limit,
                    met                 ? ""
                    : std::isnan(value) ? "NOT MEASURED"
                                        : "MISSED");
    }
    std::printf("%d of %zu targets missed\n", missed, std::size(Targets));
    return 0;
}
