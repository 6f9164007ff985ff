// The whole mapeamento-desossa command to PDF on a seeded plant database of a month of a large
// plant (360,000 weighings, about 12,000 a day): one slaughter day, and every deboning movement
// of the month. Each run is a process of its own, so its peak resident memory is its own.
#include "plantdb/generator/GeneratorConfig.h"
#include "plantdb/sqlite/SqliteSeeder.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringList>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <stdexcept>
#include <string>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

using namespace Qt::StringLiterals;

namespace {

constexpr qint64 kWeighings = 360000;
const QDate kEndDate(2024, 3, 31);
const QString kRolePassword = u"BENCH-RENDER-ROLE-PASSWORD"_s;

/// The seeded month, kept in $KORVA_BENCH_CACHE (default: the temporary folder) between runs.
QString monthDatabase() {
    const QString folder = qEnvironmentVariable("KORVA_BENCH_CACHE", QDir::tempPath());
    const QString path = u"%1/korva-bench-render-%2.db"_s.arg(folder).arg(kWeighings);
    if (!QFileInfo::exists(path)) {
        korva::plantdb::GeneratorConfig config;
        config.weighings = kWeighings;
        config.endDate = kEndDate;
        korva::plantdb::seedSqliteDatabase(path, config, kRolePassword);
    }
    return path;
}

struct ChildRun {
    double seconds = 0.0;
    /// User and system time of the command: what it costs on a machine shared with others.
    double cpuSeconds = 0.0;
    double peakMegabytes = 0.0;
    std::string output;
};

/// Runs the command with its standard output in a file; throws when it fails.
ChildRun runCommand(const QStringList& arguments, const QString& outputFile) {
    std::vector<std::string> storage{KORVA_MAPEAMENTO_DESOSSA_EXE};
    for (const QString& argument : arguments)
        storage.push_back(argument.toStdString());
    std::vector<char*> argv;
    for (std::string& item : storage)
        argv.push_back(item.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outputFile.toLocal8Bit().constData(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const auto start = std::chrono::steady_clock::now();
    pid_t child = 0;
    const int spawned = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        throw std::runtime_error("cannot start " + storage[0]);
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    ChildRun run;
    run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    run.cpuSeconds = double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                     double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    run.peakMegabytes = double(usage.ru_maxrss) / 1024.0;
    QFile output(outputFile);
    if (output.open(QIODevice::ReadOnly))
        run.output = output.readAll().toStdString();
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        throw std::runtime_error("mapeamento-desossa failed");
    return run;
}

/// Line 1 of company 1, every family and market: the last slaughter day (range 0) or every
/// deboning movement of the month (range 1).
void renderToPdf(benchmark::State& state) {
    const bool month = state.range(0) != 0;
    const QString database = monthDatabase();
    QTemporaryDir folder;
    const QString pdf = folder.filePath(u"report.pdf"_s);
    QStringList arguments{u"--database"_s, u"sqlite:"_s + database,
                          u"--user"_s,     u"KORVA_DEMO"_s,
                          u"--company"_s,  u"1"_s,
                          u"--line"_s,     u"1"_s,
                          u"--output"_s,   pdf};
    if (month)
        arguments << u"--from"_s << kEndDate.addMonths(-1).toString(Qt::ISODate) << u"--to"_s
                  << kEndDate.toString(Qt::ISODate) + u" 23:59:59"_s;
    else
        arguments << u"--slaughter-date"_s << kEndDate.toString(Qt::ISODate);
    qputenv("KORVA_ROLE_PASSWORD", kRolePassword.toUtf8());
    qputenv("QT_QPA_PLATFORM", "offscreen");

    ChildRun run;
    for (auto _ : state) {
        run = runCommand(arguments, folder.filePath(u"stdout.txt"_s));
        state.SetIterationTime(run.seconds);
    }
    // "N rows, P page(s) written to FILE"
    const QRegularExpressionMatch counts = QRegularExpression(u"^(\\d+) rows, (\\d+) page"_s)
                                               .match(QString::fromStdString(run.output));
    state.counters["rows"] = counts.captured(1).toDouble();
    state.counters["pages"] = counts.captured(2).toDouble();
    state.counters["cpu_s"] = run.cpuSeconds;
    state.counters["peak_rss_MB"] = run.peakMegabytes;
    state.counters["pdf_MB"] = double(QFileInfo(pdf).size()) / (1024.0 * 1024.0);
}

BENCHMARK(renderToPdf)
    ->ArgName("month")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);

} // namespace

BENCHMARK_MAIN();
