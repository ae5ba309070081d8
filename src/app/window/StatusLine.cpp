/*
 * Builds the status bar from five plain-text label sections side by side and refreshes four of
 * them from a StatusTexts; each section's object name is also the kind written on its test trace
 * lines.
 */
#include "app/window/StatusLine.h"

#include "app/meter/RunStatus.h"
#include "app/window/TestTrace.h"

#include <QEvent>
#include <QLabel>

namespace {

QLabel* AddSection(QStatusBar* bar, const char* name, int stretch) {
    auto* section = new QLabel(bar);
    section->setObjectName(QLatin1String(name));
    section->setTextFormat(Qt::PlainText);
    // The sections share the window's width by their stretch, whatever their texts' length.
    section->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    // Permanent widgets are laid out left to right in the order added; the stretches 2, 4, 2, 3, 3
    // give the port section 4/14 of the width.
    bar->addPermanentWidget(section, stretch);
    return section;
}

void ShowText(QLabel* section, const std::string& text) {
    const QString shown = QString::fromStdString(text);
    // Traced only on a real change, so refreshing with the same text adds no trace line.
    if (shown != section->text())
        TraceForTests(section->objectName(), shown);
    section->setText(shown);
    // A long path is cut at the section's edge; the tip shows it whole.
    section->setToolTip(section->text());
}

} // namespace

StatusLine::StatusLine(QWidget* parent) : QStatusBar(parent) {
    setObjectName(QStringLiteral("stbStatus"));
    setSizeGripEnabled(false);
    State = AddSection(this, "stbState", 2);
    Connection = AddSection(this, "stbConnection", 4);
    // A label has no click signal; the filter below turns a mouse release on it into
    // ConnectionClicked.
    Connection->installEventFilter(this);
    Connection->setCursor(Qt::PointingHandCursor);
    CurveFile = AddSection(this, "stbCurveFile", 2);
    Archive = AddSection(this, "stbArchive", 3);
    Plant = AddSection(this, "stbPlant", 3);
}

bool StatusLine::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Connection && event->type() == QEvent::MouseButtonRelease)
        emit ConnectionClicked();
    return QStatusBar::eventFilter(watched, event);
}

void StatusLine::Show(const StatusTexts& texts) {
    ShowText(State, texts.State);
    ShowText(Connection, texts.Connection);
    ShowText(CurveFile, texts.CurveFile);
    ShowText(Archive, texts.Archive);
}
