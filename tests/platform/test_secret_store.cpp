#include "platform/secret_store.h"
#include "platform/timing.h"

#include <QElapsedTimer>
#include <QUuid>
#include <QTest>

// The desktop's store is whatever the machine has: on a build machine usually
// none. Either way a call must come back, promptly, with a true answer.
class TestSecretStore : public QObject
{
    Q_OBJECT
private slots:
    void desktop_store_answers_or_refuses();
};

void TestSecretStore::desktop_store_answers_or_refuses()
{
    timing::set_scale(0.01);
    const QString key = "test-" + QUuid::createUuid().toString(QUuid::WithoutBraces);
    const QString value = QStringLiteral("p,a\"ss wörd;=&");
    QElapsedTimer clock;
    clock.start();
    const bool written = secrets::write(key, value);
    if (written) {
        QCOMPARE(secrets::read(key), std::optional<QString>(value));
        QVERIFY(secrets::remove(key));
        QVERIFY(!secrets::read(key).has_value());
        QVERIFY(secrets::last_error().isEmpty());
    } else {
        QVERIFY(!secrets::last_error().isEmpty());
        QVERIFY(!secrets::read(key).has_value());
    }
    // A store that never answers is given up after the (scaled, floored) time-out.
    QVERIFY2(clock.elapsed() < 15000, qPrintable(QString::number(clock.elapsed())));
}

QTEST_GUILESS_MAIN(TestSecretStore)
#include "test_secret_store.moc"
