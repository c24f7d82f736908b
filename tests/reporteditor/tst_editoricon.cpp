/*
 * Checks the image tag by which a picture stands in a report text. Its source is "ed_icon:" and
 * the icon's name; the width and height come from the fragment's size and the scale, unless a size
 * is asked for. imgTag() must end in exactly what sizeAttributes() gives, so each row tests both.
 */
#include "kneditoricon.h"
#include "knimagefragment.h"

#include <QtTest>

// The image tag of a picture placed in a report text.
class TestEditorIcon : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void imageTags_data()
    {
        QTest::addColumn<QSize>("fragmentSize");
        QTest::addColumn<int>("scale");
        QTest::addColumn<QSize>("asked");
        QTest::addColumn<QString>("attributes");
        QTest::newRow("own size") << QSize(120, 80) << 100 << QSize(-1, -1) << " width=120 height=80";
        // The scale is a percentage: 120 * 150 / 100 = 180.
        QTest::newRow("scaled") << QSize(120, 80) << 150 << QSize(-1, -1) << " width=180 height=120";
        // 25 * 10 / 100 is 2.5, which becomes 2.
        QTest::newRow("cut toward zero") << QSize(25, 25) << 10 << QSize(-1, -1) << " width=2 height=2";
        // One side asked for leaves the other out, so the picture keeps its proportions.
        QTest::newRow("width asked") << QSize(120, 80) << 100 << QSize(150, -1) << " width=150";
        QTest::newRow("sides left to the picture") << QSize(-1, -1) << 100 << QSize(-1, -1) << "";
        // -1 is an unknown side and gets no attribute; the known one is 40 * 50 / 100 = 20.
        QTest::newRow("height left to the picture") << QSize(40, -1) << 50 << QSize(-1, -1) << " width=20";
    }

    void imageTags()
    {
        QFETCH(QSize, fragmentSize);
        QFETCH(int, scale);
        QFETCH(QSize, asked);
        QFETCH(QString, attributes);
        KNImageFragment fragment;
        fragment.setSize(fragmentSize);
        KNEditorIcon icon;
        icon.setName("{VLM}7");
        icon.setFragment(&fragment);
        icon.setScale(scale);
        QCOMPARE(icon.sizeAttributes(asked), attributes);
        QCOMPARE(icon.imgTag(asked), QStringLiteral("<img src=\"ed_icon:{VLM}7\"") + attributes + ">");
    }

    void anIconWithoutPictureOrWithAStrangeName()
    {
        KNEditorIcon icon;
        QCOMPARE(icon.pictureSize(), QSize(-1, -1));
        QCOMPARE(icon.sizeAttributes(QSize(-1, -1)), QString());
        // A size asked for is written even without a fragment.
        QCOMPARE(icon.sizeAttributes(QSize(30, 10)), QStringLiteral(" width=30 height=10"));
        // Names come from project files: a quote must not close the source.
        icon.setName("a\" onload=\"x");
        QCOMPARE(icon.imgTag(QSize(-1, -1)), QStringLiteral("<img src=\"ed_icon:a&quot; onload=&quot;x\">"));
    }

    void theOffsetIsTheSpacerBeforeTheIcon()
    {
        KNEditorIcon icon;
        icon.setOffset(12);
        QCOMPARE(icon.spacerWidth(), 12);
    }
};

QTEST_MAIN(TestEditorIcon)
#include "tst_editoricon.moc"
