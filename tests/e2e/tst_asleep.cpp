// The real program on a real X display, paused: it must sleep. Started and paused from its menu as
// a user would, it is then left alone for 10 s, and the scheduler's own counts for its threads say
// whether anything woke it or it ran at all.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

#include <optional>

namespace {

// What the scheduler has counted for a process, summed over its threads: the time it ran and the
// times it was put on a core (every wake-up, by a timer or anything else, puts a thread on one).
struct Activity {
    qint64 runNs = 0;
    qint64 runs = 0;
};

std::optional<Activity> activityOf(qint64 pid)
{
    const QString tasks = QStringLiteral("/proc/%1/task").arg(pid);
    const QStringList threads = QDir(tasks).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    if (threads.isEmpty())
        return std::nullopt;
    Activity activity;
    for (const QString& thread : threads) {
        QFile file(tasks + QLatin1Char('/') + thread + QStringLiteral("/schedstat"));
        if (!file.open(QIODevice::ReadOnly))
            continue; // the thread ended meanwhile
        // "<ns on a core> <ns waiting for one> <times put on a core>"
        const QList<QByteArray> fields = file.readAll().simplified().split(' ');
        if (fields.size() < 3)
            return std::nullopt;
        activity.runNs += fields[0].toLongLong();
        activity.runs += fields[2].toLongLong();
    }
    return activity;
}

// What changed between two readings.
Activity since(const Activity& before, const Activity& after)
{
    return Activity{after.runNs - before.runNs, after.runs - before.runs};
}

bool xdotool(const QStringList& arguments)
{
    QProcess process;
    process.start(QStringLiteral("xdotool"), arguments);
    return process.waitForFinished(20000) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

} // namespace

class TestAsleep : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void pausedProgramSleeps();
    void cleanup();

private:
    // Opens the menu アクション(&A) and takes its first enabled item: スタート when stopped,
    // 一時停止 when running.
    void firstActionFromMenu();
    int visibleWindows() const;
    std::optional<Activity> activityOver(int ms);

    QProcess Program;
    QString windowId;
};

void TestAsleep::initTestCase()
{
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        QSKIP("needs an X display: run under xvfb-run");
    if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
        QFAIL("needs xdotool (script/test installs it)");
    if (!QFile::exists(QStringLiteral("/proc/self/schedstat")))
        QSKIP("needs the scheduler's counts in /proc");
}

int TestAsleep::visibleWindows() const
{
    QProcess search;
    search.start(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--pid"),
                                             QString::number(Program.processId())});
    search.waitForFinished(20000);
    return QString::fromUtf8(search.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts).size();
}

void TestAsleep::firstActionFromMenu()
{
    const int windows = visibleWindows();
    QVERIFY(xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), windowId}));
    QVERIFY(xdotool({QStringLiteral("key"), QStringLiteral("--clearmodifiers"), QStringLiteral("alt+a")}));
    QTRY_VERIFY_WITH_TIMEOUT(visibleWindows() > windows, 20000); // the menu is open
    QVERIFY(xdotool({QStringLiteral("key"), QStringLiteral("Return")}));
    QTRY_COMPARE_WITH_TIMEOUT(visibleWindows(), windows, 20000);
}

std::optional<Activity> TestAsleep::activityOver(int ms)
{
    const std::optional<Activity> before = activityOf(Program.processId());
    QTest::qWait(ms);
    const std::optional<Activity> after = activityOf(Program.processId());
    if (!before || !after)
        return std::nullopt;
    return since(*before, *after);
}

void TestAsleep::pausedProgramSleeps()
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    Program.setProcessEnvironment(environment);
    Program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    Program.start(QStringLiteral(DOPPLER_PROGRAM), QStringList());
    QVERIFY2(Program.waitForStarted(), qPrintable(Program.errorString()));

    QProcess search;
    search.start(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--sync"), QStringLiteral("--onlyvisible"),
                                             QStringLiteral("--pid"), QString::number(Program.processId()),
                                             QStringLiteral("--name"), QStringLiteral("^Doppler Effect$")});
    QVERIFY2(search.waitForFinished(30000) && search.exitCode() == 0, "the window \"Doppler Effect\" did not appear");
    windowId = QString::fromUtf8(search.readAllStandardOutput()).split(QLatin1Char('\n')).first();
    // Away from the window, so that no hover or tooltip has anything to do.
    QVERIFY(xdotool({QStringLiteral("mousemove"), QStringLiteral("0"), QStringLiteral("0")}));

    // Running, it is woken by every tick: this is what the counts show of a program that is awake.
    firstActionFromMenu();
    if (QTest::currentTestFailed())
        return;
    QTest::qWait(500);
    const std::optional<Activity> running = activityOver(1000);
    QVERIFY2(running, "the program's threads cannot be read in /proc");
    QVERIFY2(running->runs >= 5, qPrintable(QStringLiteral("woken only %1 times in 1 s while running").arg(running->runs)));

    // Paused, over 10 s nothing wakes it and it spends no CPU time. The bounds leave room for a
    // stray event or two from the X server and a few scheduler ticks' worth of time; any timer
    // left ticking more often than every 5 s breaks them.
    firstActionFromMenu();
    if (QTest::currentTestFailed())
        return;
    QTest::qWait(2000); // the menu's repaints answered
    const std::optional<Activity> paused = activityOver(10000);
    QVERIFY(paused);
    qInfo("running for 1 s: woken %lld times, ran %lld µs; paused for 10 s: woken %lld times, ran %lld µs",
          running->runs, running->runNs / 1000, paused->runs, paused->runNs / 1000);
    QVERIFY2(paused->runs <= 2, qPrintable(QStringLiteral("woken %1 times in 10 s while paused").arg(paused->runs)));
    QVERIFY2(paused->runNs <= 10'000'000,
             qPrintable(QStringLiteral("ran %1 µs in 10 s while paused").arg(paused->runNs / 1000)));
}

void TestAsleep::cleanup()
{
    if (Program.state() != QProcess::NotRunning) {
        Program.kill();
        Program.waitForFinished();
    }
}

QTEST_MAIN(TestAsleep)
#include "tst_asleep.moc"
