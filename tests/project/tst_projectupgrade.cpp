/*
 * Runs upgradeProjectFile on small INI texts and checks what the target file holds afterwards.
 * Each test writes one text both as the backup, which serves as the source, and as plan.knv, so a
 * project left alone can be told by comparing it with that text. Converted files are compared as
 * key and value lines read through QSettings, untouched ones byte for byte. The files live in an
 * environment that is rebuilt for each data row, so rows don't see each other's output.
 */
#include "knprojectfileupgrade.h"
#include "velmoratest.h"

#include <QFile>
#include <QSettings>
#include <QtTest>

namespace {

// Every key of the file with its value as text ("group/key=a|b|c"), in the file's order.
QStringList contentOf(const QString& path)
{
    QSettings file(path, QSettings::IniFormat);
    QStringList lines;
    for (const QString& key : file.allKeys()) {
        const QVariant value = file.value(key);
        // QSettings splits an unquoted comma list, so a stored "a, b" comes back as a QStringList
        // and is joined to a|b. A single value goes through toString.
        const QStringList parts = value.typeId() == QMetaType::QStringList ? value.toStringList() : QStringList{value.toString()};
        lines << key + QLatin1Char('=') + parts.join(QLatin1Char('|'));
    }
    return lines;
}

} // namespace

class TestProjectUpgrade : public QObject
{
    Q_OBJECT

    std::optional<VelmoraTestEnvironment> env;

    // The project as the backup and as the file to rewrite, both holding the same text.
    QString writeProject(const QByteArray& text)
    {
        const QString backup = env->path("plan.knv.bck_00001.knv");
        VelmoraTestEnvironment::writeFile(backup, text);
        VelmoraTestEnvironment::writeFile(env->path("plan.knv"), text);
        return backup;
    }

private Q_SLOTS:
    // Qt Test calls init and cleanup around each data row, so a row starts without the files of
    // the one before.
    void init() { env.emplace(); }
    void cleanup() { env.reset(); }

    // Report groups become instance groups, item keys numbered lists; one counter runs
    // over the whole file and copies give their number back.
    void conversion_data()
    {
        QTest::addColumn<QByteArray>("source");
        QTest::addColumn<QStringList>("converted");

        // The item of report_2 gets 3 and not 1, as numbering goes on across groups. The guid's
        // key is 90000000 plus the number of the last item before it: 1 here, 2 in the list row
        // below.
        QTest::newRow("report_1 with a text, the guid and a plain key")
            << QByteArray("[Global]\nguid=g1\n\n[report_1]\neditor_text_title=value\nreport_guid=r1\nzoom_level=2\n"
                          "\n[report_2]\neditor_spin_count=4\n")
            << QStringList{"Global/guid=g1", "Instance_1/00000001=text|title|value", "Instance_1/90000001=instance|guid|r1",
                           "Instance_1/zoom_level=2", "Instance_2/00000003=spin_box|count|4"};
        // The group prefix matches whatever its case, the key prefix does not: Editor_text_x is
        // copied as a plain key.
        QTest::newRow("group names and key case")
            << QByteArray("[Global]\nguid=g1\n\n[REPORT_A]\nEditor_text_x=kept\n")
            << QStringList{"Global/guid=g1", "Instance_A/Editor_text_x=kept"};
        QTest::newRow("combo at number 7")
            << QByteArray("[Global]\nguid=g1\n\n[report_1]\neditor_color_picker_a=1\neditor_color_picker_b=2\n"
                          "editor_color_picker_c=3\neditor_color_picker_d=4\neditor_color_picker_e=5\n"
                          "editor_color_picker_f=6\neditor_combo_size=3\n")
            << QStringList{"Global/guid=g1",
                           "Instance_1/00000001=color_picker|a|1", "Instance_1/00000002=color_picker|b|2",
                           "Instance_1/00000003=color_picker|c|3", "Instance_1/00000004=color_picker|d|4",
                           "Instance_1/00000005=color_picker|e|5", "Instance_1/00000006=color_picker|f|6",
                           "Instance_1/00000007=combobox|size|id|3"};
        // Numbers follow the sorted keys here: editor_combobox_b comes before editor_vis_a though
        // the text has them the other way round. The first item gets 2; the version, raised from 5
        // to 6, is the one Global value that changes.
        QTest::newRow("version and four plain keys first")
            << QByteArray("[Global]\nsave_file_version=5\nguid=g1\nname=plan\nlast_save=now\nboard=50\n\n"
                          "[report_1]\neditor_vis_a=true\neditor_combobox_b=x\n")
            << QStringList{"Global/board=50", "Global/guid=g1", "Global/last_save=now", "Global/name=plan",
                           "Global/save_file_version=6", "Instance_1/00000002=combobox|b|value|x",
                           "Instance_1/00000003=visibility|a|true"};
        // A file without a Global group is still converted when it has Save/package_guid.
        QTest::newRow("list values and generated blocs")
            << QByteArray("[Save]\npackage_guid=p\n\n[report_1]\neditor_generated_bloc_x=a, b\n"
                          "editor_generated_pixmap_bloc_y=c\npage_guid=pg\n")
            << QStringList{"Instance_1/00000001=generated_bloc|x|global|a|b", "Instance_1/00000002=generated_bloc|y|pixmap|c",
                           "Instance_1/90000002=instance|page_guid|pg", "Save/package_guid=p"};
        // These keys start like the guids of a report but stand in other groups, so name and value
        // stay.
        QTest::newRow("tile and package guids keep their counts")
            << QByteArray("[Extra_tile_count]\npage_guid_tile=3\nreport_guid_x=1\n\n[Global]\nguid=g1\n\n"
                          "[packages_count]\npage_guid_pack=2\n")
            << QStringList{"Extra_tile_count/page_guid_tile=3", "Extra_tile_count/report_guid_x=1", "Global/guid=g1",
                           "packages_count/page_guid_pack=2"};
    }

    void conversion()
    {
        QFETCH(QByteArray, source);
        QFETCH(QStringList, converted);
        const QString backup = writeProject(source);
        QVERIFY(upgradeProjectFile(backup, env->path("plan.knv")));
        QCOMPARE(contentOf(env->path("plan.knv")), converted);
        QCOMPARE(VelmoraTestEnvironment::readFile(backup), source);
        // A second pass changes nothing.
        QVERIFY(QFile::copy(env->path("plan.knv"), env->path("again.knv")));
        // The converted file is now the source and its copy the target. Only the version row holds
        // save_file_version=6 by now, so the other rows must come out unchanged without it.
        QVERIFY(upgradeProjectFile(env->path("plan.knv"), env->path("again.knv")));
        QCOMPARE(contentOf(env->path("again.knv")), converted);
    }

    // Whatever goes wrong, the project file stays as it was.
    void failureLeavesTheFile_data()
    {
        QTest::addColumn<QString>("backup");
        QTest::addColumn<bool>("result");
        QTest::newRow("no backup path") << QString() << false;
        QTest::newRow("missing backup") << "gone.knv" << false;
        QTest::newRow("target folder missing") << "plan.knv.bck_00001.knv" << false;
    }

    void failureLeavesTheFile()
    {
        QFETCH(QString, backup);
        QFETCH(bool, result);
        const QByteArray text("[Global]\nguid=g1\n\n[report_1]\neditor_text_a=b\n");
        writeProject(text);
        // currentDataTag returns a C string; the QByteArray makes the comparison go by text and
        // not by pointer.
        const bool missingFolder = QTest::currentDataTag() == QByteArray("target folder missing");
        const QString target = missingFolder ? env->path("no/such/folder/plan.knv") : env->path("plan.knv");
        // The empty path is passed on as it is, because env->path could turn it into one that
        // isn't empty.
        QCOMPARE(upgradeProjectFile(backup.isEmpty() ? backup : env->path(backup), target), result);
        QCOMPARE(VelmoraTestEnvironment::readFile(env->path("plan.knv")), text);
        QVERIFY(!QFile::exists(env->path("no/such/folder/plan.knv")));
    }

    // Current files and files that are no project are left alone.
    void leftAlone_data()
    {
        QTest::addColumn<QByteArray>("source");
        // The version decides before the keys do: the old report group stays although it could be
        // converted.
        QTest::newRow("version 6") << QByteArray("[Global]\nsave_file_version=6\nguid=g\n\n[report_1]\neditor_text_a=b\n");
        QTest::newRow("no guid, no Save") << QByteArray("[Other]\neditor_text_a=b\n");
    }

    void leftAlone()
    {
        QFETCH(QByteArray, source);
        const QString backup = writeProject(source);
        QVERIFY(upgradeProjectFile(backup, env->path("plan.knv")));
        // Compared as bytes, because contentOf would not notice a file rewritten with the same
        // keys.
        QCOMPARE(VelmoraTestEnvironment::readFile(env->path("plan.knv")), source);
    }
};

QTEST_MAIN(TestProjectUpgrade)
#include "tst_projectupgrade.moc"
