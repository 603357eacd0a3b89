// Reads the merged figures of one `make bench` run and prints each target beside its limit, with the
// spread of its rounds; exits with 1 when a target is missed or was not measured, naming it and by how
// much. Usage: bench_targets results.json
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

// A figure's value with the lowest and highest of its rounds (the same as the value where there are none).
struct TValue
{
    // NaN defaults make every comparison in Met false, so a figure the run lacks counts as missed
    // and prints as NOT MEASURED.
    double Value = std::nan("");
    double Low = std::nan("");
    double High = std::nan("");
};

struct TFigures
{
    // Keyed by the part of the name before the first "/", so the targets name a paired figure
    // without its arguments; a later run with the same key replaces an earlier one.
    QMap<QString, QJsonObject> Paired; // by benchmark name up to the first "/"
    QMap<QString, double> Medians;     // seconds
    QMap<QString, double> PeakMB;

    // NaN when the run has no such figure, so that its rows show as not measured.
    double Median(const QString& name) const { return Medians.value(name, std::nan("")); }
    // QMap::value returns an empty object for an unknown name, which leads to the all-NaN TValue.
    TValue Ratio(const QString& name) const
    {
        const QJsonObject run = Paired.value(name);
        if (run.isEmpty())
            return {};
        return {run.value(QLatin1String("ratio")).toDouble(), run.value(QLatin1String("ratio_min")).toDouble(),
                run.value(QLatin1String("ratio_max")).toDouble()};
    }
    TValue Counter(const QString& name, const char* counter) const
    {
        const QJsonObject run = Paired.value(name);
        // A single counter has no range of rounds, so the value fills all three fields.
        const double value = run.isEmpty() ? std::nan("") : run.value(QLatin1String(counter)).toDouble();
        return {value, value, value};
    }
};

// Only ns, us and ms are scaled; any other unit is taken to be seconds already.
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
        // "BM_Ofb_OpenSSL/1048576/process_time" counts as "BM_Ofb_OpenSSL/1048576".
        QString name = run.value(QLatin1String("run_name")).toString();
        // Stripping the suffix lets a CPU-time run match the name the targets use.
        name.remove(QLatin1String("/process_time"));
        const QString aggregate = run.value(QLatin1String("aggregate_name")).toString();
        // The order decides the kind: a peak_MB figure first, then any run carrying a ratio
        // counter, then median aggregates. Every other run, such as mean or stddev aggregates, is
        // dropped.
        if (run.contains(QLatin1String("peak_MB")))
            figures.PeakMB[name] = run.value(QLatin1String("peak_MB")).toDouble();
        else if (run.contains(QLatin1String("ratio")))
            figures.Paired[name.section(u'/', 0, 0)] = run;
        else if (aggregate == QLatin1String("median"))
            figures.Medians[name] = Seconds(run.value(QLatin1String("real_time")).toDouble(),
                                            run.value(QLatin1String("time_unit")).toString());
    }
    return figures;
}

struct TTarget
{
    const char* Figure;
    std::function<TValue(const TFigures&)> Value;
    bool AtMost; // the value must be at most Limit (else at least)
    double Limit;
    bool Strict = false; // below (above) the limit, not at it
};

std::function<TValue(const TFigures&)> PairedRatio(const char* name)
{
    return [name](const TFigures& f) { return f.Ratio(QLatin1String(name)); };
}

std::function<TValue(const TFigures&)> MedianRatio(const char* ours, const char* other, bool inverse = false)
{
    return [=](const TFigures& f) {
        // Either median missing gives NaN, which fails the target and prints as not measured.
        const double ratio = f.Median(QLatin1String(ours)) / f.Median(QLatin1String(other));
        // With inverse, a ratio of times becomes a ratio of speeds: portable 8 ms against OpenSSL
        // 1 ms gives 8, inverted 0.125, which misses the "at least 0.25" target.
        const double value = inverse ? 1 / ratio : ratio;
        return TValue{value, value, value};
    };
}

// Each row gives the printed figure, how its value is read, the direction, the limit and whether
// the limit itself passes.
const TTarget Targets[] = {
    {"save 10000, one core: ours / OpenSSL", PairedRatio("BM_Save_OneCore"), true, 0.7},
    {"save 10000, two cores: ours / OpenSSL", PairedRatio("BM_Save_TwoCores"), true, 0.8},
    {"load 10000, one core: ours / OpenSSL", PairedRatio("BM_Load_OneCore"), true, 0.7},
    {"load 10000, two cores: ours / OpenSSL", PairedRatio("BM_Load_TwoCores"), true, 0.8},
    {"three 1 MiB OFB streams: ours / OpenSSL", PairedRatio("BM_ThreeStreams_OpenSsl"), true, 0.9},
    {"three 1 MiB OFB streams / our one stream", PairedRatio("BM_ThreeStreams_OneStream"), true, 1.15},
    {"save 10000, two cores / key-stream floor", PairedRatio("BM_Save_KeyStreamFloor"), true, 1.8},
    {"load 10000, two cores / key-stream floor", PairedRatio("BM_Load_KeyStreamFloor"), true, 2.5},
    {"open 10000 end to end / (own load + file read)", PairedRatio("BM_Open_OwnLoad"), true, 1.5},
    // The variation of its rounds as Google Benchmark gives that of repetitions; the range is printed beside.
    {"open 10000: variation of its rounds (std dev / mean)",
     [](const TFigures& f) { return f.Counter(QStringLiteral("BM_Open_OwnLoad"), "ours_cv"); }, true, 0.10, true},
    {"peak memory, 10000 entries open on X11 (MB)",
     [](const TFigures& f) {
         // Peak memory is stored under its full run name, not the part before "/".
         const double value = f.PeakMB.value(QStringLiteral("PeakMemory_OpenDb/10000"), std::nan(""));
         return TValue{value, value, value};
     },
     true, 60.0, true},
    {"re-sort 1000 / collator sort 1000", MedianRatio("BM_SortEntries/1000", "BM_CollatorSort/1000"), true, 2.0},
    {"portable OFB speed / OpenSSL's (1 MiB)",
     MedianRatio("BM_Ofb_OursPortable/1048576", "BM_Ofb_OpenSSL/1048576", true), false, 0.25},
};

bool Met(const TTarget& target, double value)
{
    if (target.AtMost)
        return target.Strict ? value < target.Limit : value <= target.Limit; // false for NaN
    return target.Strict ? value > target.Limit : value >= target.Limit;
}

const char* Relation(const TTarget& target)
{
    if (target.AtMost)
        return target.Strict ? "<" : "<=";
    return target.Strict ? ">" : ">=";
}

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
    std::printf("\nTargets (paired figures: median of the rounds' ratios, lowest-highest beside it)\n");
    std::printf("%-48s %8s %17s %9s\n", "figure", "value", "rounds", "target");
    int missed = 0;
    for (const TTarget& target : Targets) {
        const TValue value = target.Value(figures);
        const bool met = Met(target, value.Value);
        // NaN values count as missed as well as measured misses.
        missed += met ? 0 : 1;
        char verdict[80] = "";
        if (std::isnan(value.Value))
            std::snprintf(verdict, sizeof verdict, "NOT MEASURED");
        else if (!met)
            std::snprintf(verdict, sizeof verdict, "MISSED by %.3f (%.0f %%)", std::fabs(value.Value - target.Limit),
                          100 * std::fabs(value.Value - target.Limit) / target.Limit);
        std::printf("%-48s %8.3f %8.3f-%-8.3f %2s %6.2f %s\n", target.Figure, value.Value, value.Low, value.High,
                    Relation(target), target.Limit, verdict);
    }
    std::printf("%d of %zu targets missed\n", missed, std::size(Targets));
    // Exits with 1 if any target is missed, including the unmeasured ones.
    return missed == 0 ? 0 : 1;
}
