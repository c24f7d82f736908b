#pragma once

#include <QLabel>
#include <QStringList>

// A text field of a status bar. It asks for its usual width but gives way when the bar runs
// short of room, so that the bar's message line keeps its own: first its free room, then a
// long text's end, down to a few letters; a text wider than the field is drawn elided, while
// text() stays whole.
class KNStatusField : public QLabel
{
    Q_OBJECT

public:
    KNStatusField(QWidget* parent, const char* name, int usualWidth, Qt::TextElideMode elide = Qt::ElideRight);

    // The text as the field draws it at its present width.
    QString shownText() const;
    // Texts the field shows whole however short the bar runs: its least width fits the
    // widest of them.
    void setWholeTexts(const QStringList& texts);
    // While the bar's message needs more than its usual room, the field asks for no more than
    // its text needs, so that the room it keeps for longer texts goes to the message.
    void setGivingWay(bool givingWay);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // The width of the widest whole text, frame and margins included.
    int wholeWidth() const;

    int usualWidth;
    Qt::TextElideMode elide;
    QStringList wholeTexts;
    bool givingWay = false;
};
