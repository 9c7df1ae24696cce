/*
 * Answers a tooltip event through Qt's shared tooltip; the cast is unchecked, so the event must be
 * a QHelpEvent.
 */
#include "platform/controls/ToolTip.h"

#include <QHelpEvent>
#include <QToolTip>

namespace morvane {

void AnswerToolTip(QEvent* event, QWidget* widget,
                   const std::function<std::pair<QString, QRect>(QPoint)>& hintAt) {
    const auto* help = static_cast<QHelpEvent*>(event);
    const auto [hint, area] = hintAt(help->pos());
    if (hint.isEmpty()) {
        QToolTip::hideText();
        // An ignored event goes on to the parent widget.
        event->ignore();
    } else {
        QToolTip::showText(help->globalPos(), hint, widget, area);
    }
}

} // namespace morvane
