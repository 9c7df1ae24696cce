// A control's tooltip for the part under the mouse.
#pragma once

#include <QPoint>
#include <QRect>
#include <QString>
#include <functional>
#include <utility>

class QEvent;
class QWidget;

namespace morvane {

// Answers the tooltip event `event` of `widget` with the hint and area
// `hintAt` gives for its position; an empty hint hides any tooltip shown.
void AnswerToolTip(QEvent* event, QWidget* widget,
                   const std::function<std::pair<QString, QRect>(QPoint)>& hintAt);

} // namespace morvane
