/*
 * Builds the report package that tests of the text editor share. build() attaches a controller to
 * the current package and fills it through the add functions. The composition does not go into the
 * controller but into the package's own map, reached by compositions(), so each build() needs a
 * tearDown() after it to take both away again.
 */
#pragma once

#include "../package/packageundertest.h"
#include "../render/definitionline.h"
#include "../report/reportfixture.h"
#include "knassetcreator.h"
#include "knimagefragment.h"
#include "knressourcemanager.h"
#include "kntilepackagecomposition.h"
#include "kntilepackageeditorcontenteditor.h"
#include "kntilepackagereporteditor.h"

#include <QMap>

// A report package for the text editor: two bullets, two pictures in the first picture list
// and one in the second, a board miniature, spin-box and text editors, and an asset creator
// drawing the composition "cmp_badge" (40 x 30, orange).
namespace TextEditFixture {

using Editor = KNTilePackageEditorContentEditor;

inline KNTilePackage* package()
{
    return KNRessourceManager::instance()->tilePackage();
}

// Gives a reference to the package's own map, so inserting or clearing here changes the package
// itself.
inline QMap<QString, KNTilePackageComposition*>& compositions()
{
    // Reached through the test class, without treating the package as one.
    QMap<QString, KNTilePackageComposition*> KNTilePackage::*map = &PackageUnderTest::compositionMap;
    // A member pointer named through the derived class still has the type of the base class that
    // declares the member, so it can be applied to a plain package without a cast.
    return package()->*map;
}

inline KNImageFragment* addFragment(KNTilePackageReportEditor* controller, const QString& guid, const QString& name,
                                    const QSize& size, int kind, bool second, const QColor& color)
{
    auto* fragment = new KNImageFragment;
    fragment->setGuid(guid);
    fragment->setName(name);
    fragment->setKind(kind);
    fragment->setSize(size);
    fragment->setSecondPictureList(second);
    fragment->setPixmap(solid(size, color));
    controller->addImageFragment(fragment);
    // Registered twice on purpose: the controller knows the fragment by the first call, and the
    // text editor offers it by this one.
    controller->addTextEditorFragment(fragment);
    return fragment;
}

inline Editor* addEditor(KNTilePackageReportEditor* controller, const QString& guid, int type,
                         const QStringList& content = {}, const QVariant& value = {})
{
    auto* editor = new Editor(controller);
    editor->setGuid(guid);
    editor->setName(guid);
    editor->setType(type);
    editor->setContent(content);
    if (value.isValid())
        editor->setValue(value);
    controller->addContentEditor(editor);
    return editor;
}

inline void setComposition(const QString& guid, const QSize& size)
{
    // take() gives null for a guid not in the map, and deleting null does nothing. For a known
    // guid the old composition is freed before the new one takes its place.
    delete compositions().take(guid);
    auto* composition = new KNTilePackageComposition(package());
    composition->setName(guid);
    // The composition is built from script lines, as "size, 40, 30" for the badge.
    composition->parseLine(line(QStringLiteral("size, %1, %2").arg(size.width()).arg(size.height())));
    composition->parseLine(line(QStringLiteral("base_color, 230, 130, 30")));
    compositions().insert(guid, composition);
}

inline KNAssetCreator* addCreator(KNTilePackageReportEditor* controller, const QString& guid, const QSize& size,
                                  const QMap<int, QStringList>& options)
{
    auto* creator = new KNAssetCreator;
    creator->setGuid(guid);
    creator->setName(QStringLiteral("Badge"));
    // The name after the asterisk has to match the guid given to setComposition(), or the creator
    // has no composition to draw.
    creator->setRender(QStringLiteral("*cmp_badge"));
    creator->setAssetInternalGuid(QStringLiteral("badge_asset"));
    creator->setSize(size);
    // The map runs by ascending key, so option 1 is added before option 2. Each list starts with
    // the guid of an editor.
    for (auto it = options.begin(); it != options.end(); ++it)
        creator->addCreatorOption(it.key(), it.value());
    controller->addAssetCreator(creator);
    return creator;
}

// The report controller of the current package with the whole fixture; the text editor
// "story" offers the miniature and the creators "badge" and "nobody" (which does not exist).
inline KNTilePackageReportEditor* build()
{
    KNTilePackageReportEditor* controller = attachReportController();
    addFragment(controller, "dot", "Dot", QSize(16, 16), KNImageFragment::KIND_BULLET, false, Qt::black);
    addFragment(controller, "star", "Star", QSize(16, 16), KNImageFragment::KIND_BULLET, false, Qt::yellow);
    addFragment(controller, "wide", "Wide", QSize(300, 60), KNImageFragment::KIND_PICTURE, false, Qt::green);
    addFragment(controller, "small", "Small", QSize(120, 80), KNImageFragment::KIND_PICTURE, false, Qt::blue);
    addFragment(controller, "second", "Second", QSize(50, 50), KNImageFragment::KIND_PICTURE, true, Qt::cyan);
    auto* miniature = new KNImageFragment;
    miniature->setGuid(QStringLiteral("{mini_board}"));
    miniature->setSize(QSize(200, 100));
    // The miniature has its own place in the controller and is not one of the fragments offered as
    // pictures.
    controller->setMiniBoardFragment(miniature);

    // The options of the badge creator name "count" and "title", so both editors have to exist.
    addEditor(controller, "count", Editor::spinbox, {"1", "9"}, "4");
    addEditor(controller, "title", Editor::text_editor, {"Title"});
    addEditor(controller, "level", Editor::spinbox, {"1", "5"}, "2");
    setComposition(QStringLiteral("cmp_badge"), QSize(40, 30));
    // The creator's size is twice that of its composition, 80 x 60 against 40 x 30, so a mix-up of
    // the two shows.
    addCreator(controller, "badge", QSize(80, 60), {{1, {"count", "badge_count"}}, {2, {"title", "badge_title"}}});

    Editor* story = addEditor(controller, "story", Editor::text_editor, {"Once upon a time"});
    story->setFlag(Editor::FLAG_ADD_MINIBOARD, true);
    story->setAssetCreators({"badge", "nobody"});
    story->setFont(QStringLiteral("<font style=\"font-size:14px;color:rgb(10,20,30);\">"));
    return controller;
}

inline void tearDown()
{
    detachReportController();
    qDeleteAll(compositions());
    // qDeleteAll() frees the compositions but leaves their pointers in the map, so the map has to
    // be emptied as well.
    compositions().clear();
}

} // namespace TextEditFixture
