/*
 * Checks how KNZoom steps, resets and classifies the zoom factor of the board and of the report.
 * The tests write a start value into the shared settings object, call KNZoom, then compare the
 * returned factors with the stored settings and with the messages caught from KNMessageManager.
 * init() connects the listener that fills heard, and cleanup() disconnects it and puts the shared
 * settings back, so that one row does not depend on what another left.
 */
#include "knmessagemanager.h"
#include "knsettingsmanager.h"
#include "knzoom.h"
#include "velmoratest.h"

#include <QtTest>

namespace {

struct Heard
{
    int code;
    float value;
};

KNSettingsManager* settings()
{
    return KNSettingsManager::instance();
}

float setting(int id)
{
    return settings()->value(id).toFloat();
}

} // namespace

class TestZoom : public QObject
{
    Q_OBJECT

    std::optional<VelmoraTestEnvironment> env;
    QList<Heard> heard;
    // Kept so that cleanup() can disconnect it. The same test object is the receiver in each run,
    // so a connection left over would record each message twice in the next one.
    QMetaObject::Connection listener;

    // Steps the zoom by the letters of the moves ("+" in, "-" out, "0" reset) and returns
    // the factor after each step.
    QList<float> step(const QString& moves)
    {
        QList<float> factors;
        for (QChar move : moves) {
            // A new object for each move, so the factor has to outlast the object: "++" from 1.0
            // gives 1.5, then 2.0.
            KNZoom zoom;
            if (move == QLatin1Char('+'))
                factors << zoom.zoomIn();
            else if (move == QLatin1Char('-'))
                factors << zoom.zoomOut();
            else
                factors << zoom.reset();
        }
        return factors;
    }

private Q_SLOTS:
    void init()
    {
        env.emplace();
        heard.clear();
        listener = connect(KNMessageManager::instance(), &KNMessageManager::messageSent, this,
                           [this](KNMessageManager::_Message code, const QVariant& value) {
                               heard.append({int(code), value.toFloat()});
                           });
    }

    void cleanup()
    {
        disconnect(listener);
        // boardZoom() and predicates() do not set the editor themselves and count on the 0
        // restored here; reportZoom() leaves it at 1.
        settings()->setValue(KNSettingsManager::SET_CURRENTEDITOR, 0);
        settings()->setValue(KNSettingsManager::SET_ZOOM, 1.0f);
        settings()->setValue(KNSettingsManager::SET_REPORTZOOM, 1.0f);
        env.reset();
    }

    void stepsOfTheList()
    {
        QCOMPARE(KNZoom().steps(), (QList<float>{0.5f, 0.75f, 1.0f, 1.5f, 2.0f, 2.5f, 3.5f}));
    }

    // Each move that changes the factor stores it and sends it once; a move that cannot
    // change it sends nothing. A factor between the steps (from a project file) moves to
    // the nearest step in the direction asked.
    void boardZoom_data()
    {
        QTest::addColumn<float>("start");
        QTest::addColumn<QString>("moves");
        QTest::addColumn<QList<float>>("factors");
        QTest::addColumn<QList<float>>("sent");
        QTest::newRow("in to the top") << 1.0f << "+++++" << QList<float>{1.5f, 2.0f, 2.5f, 3.5f, 3.5f}
                                       << QList<float>{1.5f, 2.0f, 2.5f, 3.5f};
        QTest::newRow("out to the bottom") << 1.0f << "---" << QList<float>{0.75f, 0.5f, 0.5f} << QList<float>{0.75f, 0.5f};
        QTest::newRow("out at the bottom") << 0.5f << "-" << QList<float>{0.5f} << QList<float>{};
        // 1.2 lies between the steps 1.0 and 1.5, so one move in gives 1.5 and, in the next row,
        // one move out gives 1.0.
        QTest::newRow("in from between") << 1.2f << "+" << QList<float>{1.5f} << QList<float>{1.5f};
        QTest::newRow("out from between") << 1.2f << "-" << QList<float>{1.0f} << QList<float>{1.0f};
        QTest::newRow("in from below the list") << 0.3f << "+" << QList<float>{0.5f} << QList<float>{0.5f};
        QTest::newRow("out from above the list") << 3.9f << "-" << QList<float>{3.5f} << QList<float>{3.5f};
        // 3.9 is already above the top step 3.5; zooming in must return 3.9 as it is, not pull it
        // down to 3.5, and sends nothing.
        QTest::newRow("in from above the list") << 3.9f << "+" << QList<float>{3.9f} << QList<float>{};
        QTest::newRow("reset") << 2.5f << "0" << QList<float>{1.0f} << QList<float>{1.0f};
    }

    void boardZoom()
    {
        QFETCH(float, start);
        QFETCH(QString, moves);
        QFETCH(QList<float>, factors);
        QFETCH(QList<float>, sent);
        // heard is not cleared after this, so a message sent by merely storing the start would
        // show up as an extra entry against sent.
        settings()->setValue(KNSettingsManager::SET_ZOOM, start);

        QCOMPARE(step(moves), factors);
        // Needs at least one move in the row, since last() must not be called on an empty list.
        QCOMPARE(setting(KNSettingsManager::SET_ZOOM), factors.last());
        QList<float> values;
        for (const Heard& message : std::as_const(heard)) {
            QCOMPARE(message.code, int(KNMessageManager::MSG_BOARD_ZOOM_CHANGED));
            values << message.value;
        }
        QCOMPARE(values, sent);
        QCOMPARE(setting(KNSettingsManager::SET_REPORTZOOM), 1.0f);
    }

    // On the report tab only the report's zoom moves, and the report hears of it.
    void reportZoom()
    {
        settings()->setValue(KNSettingsManager::SET_CURRENTEDITOR, 1);
        // The board's zoom gets a value unlike the report's 1.0: a step taken from the wrong
        // setting would give 2.5 instead of 1.5.
        settings()->setValue(KNSettingsManager::SET_ZOOM, 2.0f);
        QCOMPARE(step("++-"), (QList<float>{1.5f, 2.0f, 1.5f}));
        QCOMPARE(setting(KNSettingsManager::SET_REPORTZOOM), 1.5f);
        QCOMPARE(setting(KNSettingsManager::SET_ZOOM), 2.0f);
        QCOMPARE(heard.size(), 3);
        for (const Heard& message : std::as_const(heard))
            QCOMPARE(message.code, int(KNMessageManager::MSG_REPORT_ZOOM_CHANGED));
        QVERIFY(!KNZoom().isOriginal());
        QCOMPARE(step("0"), QList<float>{1.0f});
        QVERIFY(KNZoom().isOriginal());
    }

    void predicates_data()
    {
        QTest::addColumn<float>("factor");
        QTest::addColumn<bool>("original");
        QTest::addColumn<bool>("maximum");
        QTest::addColumn<bool>("minimum");
        QTest::newRow("1.0") << 1.0f << true << false << false;
        QTest::newRow("3.5") << 3.5f << false << true << false;
        QTest::newRow("0.5") << 0.5f << false << false << true;
        QTest::newRow("1.2") << 1.2f << false << false << false;
    }

    void predicates()
    {
        QFETCH(float, factor);
        QFETCH(bool, original);
        QFETCH(bool, maximum);
        QFETCH(bool, minimum);
        settings()->setValue(KNSettingsManager::SET_ZOOM, factor);
        KNZoom zoom;
        QCOMPARE(zoom.isOriginal(), original);
        QCOMPARE(zoom.isMaximum(), maximum);
        QCOMPARE(zoom.isMinimum(), minimum);
    }
};

QTEST_MAIN(TestZoom)
#include "tst_zoom.moc"
