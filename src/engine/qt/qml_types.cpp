/*
 * Carries state between the engine and Qt Quick. Animators and timelines push their values through
 * Show, which signals QML bindings only when something differs. The pointer surface runs the other
 * way, turning mouse, touch and wheel events into calls on its PointerInput, and drives nothing
 * while that is null.
 */
#include "engine/qt/qml_types.h"

#include <QQmlEngine>

#include "engine/input/pointer_input.h"

namespace Tavrin {

void AnimatorObject::Show(std::size_t layer, std::string_view state, std::string_view tag, double time) {
  const auto index = static_cast<qsizetype>(layer);
  // Layers may arrive in any order: showing layer 2 first adds blanks for 0 and 1. The five lists
  // grow together, so one index fits them all.
  while (states.size() <= index) {
    states.push_back({});
    tags.push_back({});
    progress.push_back(0.0);
    stateNames.emplace_back();
    tagNames.emplace_back();
  }
  const bool stateMoved = stateNames[layer] != state || tagNames[layer] != tag;
  const bool progressMoved = progress[index].toDouble() != time;
  if (stateMoved) {
    stateNames[layer] = state;
    tagNames[layer] = tag;
    states[index] = QString::fromUtf8(state.data(), static_cast<qsizetype>(state.size()));
    tags[index] = QString::fromUtf8(tag.data(), static_cast<qsizetype>(tag.size()));
  }
  if (progressMoved) {
    progress[index] = time;
  }
  // Both are set before either is told, so that a look bound to both never sees one new and one old.
  if (stateMoved) {
    Q_EMIT StateChanged();
  }
  if (progressMoved) {
    Q_EMIT ProgressChanged();
  }
}

void TimelineObject::Show(double now, double share, bool isPlaying) {
  if (now == time && share == progressValue && isPlaying == playing) {
    return;
  }
  time = now;
  progressValue = share;
  playing = isPlaying;
  Q_EMIT Changed();
}

PointerSurface::PointerSurface(QQuickItem* parent) : QQuickItem(parent) {
  setAcceptedMouseButtons(Qt::LeftButton);
  setAcceptTouchEvents(true);
}

glm::vec2 PointerSurface::ToCanvas(QPointF point) const {
  // Qt counts y down from the top: in a surface 600 high, y 100 becomes 500.
  return {point.x(), height() - point.y()};
}

void PointerSurface::mousePressEvent(QMouseEvent* event) {
  if (Input) {
    Input->Press(0, ToCanvas(event->position()));
  }
  // Accepting the press makes this item the mouse's grabber, which brings it the moves and the
  // release.
  event->accept();
}

void PointerSurface::mouseMoveEvent(QMouseEvent* event) {
  if (Input) {
    Input->Move(0, ToCanvas(event->position()));
  }
}

void PointerSurface::mouseReleaseEvent(QMouseEvent* event) {
  if (Input) {
    Input->Release(0, ToCanvas(event->position()));
  }
}

void PointerSurface::mouseUngrabEvent() {
  // Another item can take over the mouse in mid-press; no release comes here then, so the press
  // has to end this way.
  if (Input) {
    Input->Cancel();
  }
}

void PointerSurface::touchEvent(QTouchEvent* event) {
  if (!Input) {
    return;
  }
  for (const auto& point : event->points()) {
    const auto position = ToCanvas(point.position());
    switch (point.state()) {
      case QEventPoint::Pressed:
        // The mouse is pointer 0, so touch ids move up by one: touch 0 becomes pointer 1.
        Input->Press(point.id() + 1, position);
        break;
      case QEventPoint::Updated:
        Input->Move(point.id() + 1, position);
        break;
      case QEventPoint::Released:
        Input->Release(point.id() + 1, position);
        break;
      default:
        break;
    }
  }
  event->accept();
}

void PointerSurface::wheelEvent(QWheelEvent* event) {
  if (Input) {
    // Qt reports 120 for one notch of a common wheel; a finer step of 60 gives 0.5.
    Input->Wheel(static_cast<float>(event->angleDelta().y()) / 120);
  }
  event->accept();
}

InputShield::InputShield(QQuickItem* parent) : QQuickItem(parent) {
  // A button not accepted here would pass through to the items below.
  setAcceptedMouseButtons(Qt::AllButtons);
  setAcceptTouchEvents(true);
}

void RegisterQmlTypes() {
  static bool registered = false;
  if (registered) {
    return;
  }
  registered = true;
  qmlRegisterType<ScriptObject>("Lumex.Engine", 1, 0, "Script");
  // Prefabs must write StateAnimator, not the class's name; Qt Quick has an Animator of its own.
  qmlRegisterType<AnimatorObject>("Lumex.Engine", 1, 0, "StateAnimator");
  qmlRegisterType<TimelineObject>("Lumex.Engine", 1, 0, "Timeline");
}

}  // namespace Tavrin
