/*
 * Builds small reports for the tests of the report editor and records what is sent over the
 * message bus. makeReport() comes first, since addEditor() and addPageItem() take the controller
 * it returns. The zoom and tab helpers write to the global settings manager, which outlives the
 * report, so a test has to set the state it relies on.
 */
#pragma once

#include "../report/reportfixture.h"
#include "knmessagemanager.h"
#include "knreportglobalsettings.h"
#include "knreportinstance.h"
#include "knreportpageitem.h"
#include "knreportsectionbloc.h"
#include "knsettingsmanager.h"
#include "kntilepackageeditorcontenteditor.h"
#include "kntilepackagereport.h"
#include "velmoratest.h"

#include <QList>
#include <QVariant>

using Msg = KNMessageManager;
using Editor = KNTilePackageEditorContentEditor;

// The messages the bus carried, with their values, from the moment it is made.
class BusRecord
{
public:
    BusRecord()
    {
        // The lambda holds this, so the connection must end with the recorder; the destructor sees
        // to that.
        connection = QObject::connect(Msg::instance(), &Msg::messageSent, [this](Msg::_Message code, const QVariant& value) {
            codes << int(code);
            values << value;
        });
    }
    ~BusRecord() { QObject::disconnect(connection); }
    void clear()
    {
        codes.clear();
        values.clear();
    }

    // Entries at the same index of the two lists belong to the same message.
    QList<int> codes;
    QList<QVariant> values;

private:
    QMetaObject::Connection connection;
};

// A report controller on the current package with one current page of the given
// instantiation type, as a loaded report package has.
inline KNTilePackageReportEditor* makeReport(int instantiation = KNReportGlobalSettings::INSTANTIATION_STICK_TO_PAGES)
{
    KNTilePackageReportEditor* controller = attachReportController();
    controller->globalSettings()->setInstantiationType(instantiation);
    controller->report()->setPageSize(QSize(200, 100));
    controller->setCurrentInstance(controller->createInstance(nullptr));
    return controller;
}

inline Editor* addEditor(KNTilePackageReportEditor* controller, const QString& guid, int type,
                         const QStringList& content = {}, const QVariant& value = {})
{
    auto* editor = new Editor(controller);
    editor->setGuid(guid);
    editor->setName(guid);
    editor->setType(type);
    editor->setContent(content);
    // A new editor has no controls, and the panel under test is about editors that do.
    editor->setFlag(Editor::FLAG_HAS_CONTROLS, true);
    if (value.isValid())
        editor->setValue(value);
    controller->addContentEditor(editor);
    return editor;
}

// A generated item of 40 x 20 at the position, on no page in particular.
inline KNReportPageItem* addPageItem(KNTilePackageReportEditor* controller, const QString& name, const QPoint& position,
                                     Editor* generator = nullptr)
{
    KNReportPageItem* item = newPageItem(name, position);
    item->setContentEditor(generator);
    controller->addPageItem(item);
    item->updateBloc();
    return item;
}

inline void setReportZoom(float zoom)
{
    KNSettingsManager::instance()->setValue(KNSettingsManager::SET_REPORTZOOM, zoom);
}

inline void showReportTab(bool report)
{
    // 1 is the report tab, 0 the other editor.
    KNSettingsManager::instance()->setValue(KNSettingsManager::SET_CURRENTEDITOR, report ? 1 : 0);
}
