// The engine's own QML types, which prefabs import as Lumex.Engine: Script attaches a behaviour, Animator declares an
// animation controller and shows its state, and PointerSurface passes the presses that no control took to the world.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <QMouseEvent>
#include <QObject>
#include <QQuickItem>
#include <QString>
#include <QTouchEvent>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>
#include <QWheelEvent>
#include <glm/glm.hpp>

namespace Tavrin {

class PointerInput;

class ScriptObject : public QObject {
  Q_OBJECT
  Q_PROPERTY(QString type MEMBER type)
  Q_PROPERTY(QVariantMap fields MEMBER fields)

 public:
  QString type;
  QVariantMap fields;
};

// The look of a prefab binds to `state`, `tag` and `progress` of the first layer, or to `layerStates` and
// `layerProgress` for the others.
class AnimatorObject : public QObject {
  Q_OBJECT
  Q_PROPERTY(QVariantList parameters MEMBER parameters)
  Q_PROPERTY(QVariantList layers MEMBER layers)
  Q_PROPERTY(QVariantList events MEMBER events)
  // The states and the progress notify apart: a looping state moves its progress every frame, and the looks bound to
  // the state alone need not follow it.
  Q_PROPERTY(QString state READ State NOTIFY StateChanged)
  Q_PROPERTY(QString tag READ Tag NOTIFY StateChanged)
  Q_PROPERTY(double progress READ Progress NOTIFY ProgressChanged)
  Q_PROPERTY(QStringList layerStates READ LayerStates NOTIFY StateChanged)
  Q_PROPERTY(QVariantList layerProgress READ LayerProgress NOTIFY ProgressChanged)

 public:
  QVariantList parameters;
  QVariantList layers;
  QVariantList events;

  QString State() const { return states.value(0); }
  QString Tag() const { return tags.value(0); }
  double Progress() const { return progress.value(0).toDouble(); }
  QStringList LayerStates() const { return states; }
  QVariantList LayerProgress() const { return progress; }

  // Notifies only what changed.
  void Show(std::size_t layer, std::string_view state, std::string_view tag, double time);

 Q_SIGNALS:
  void StateChanged();
  void ProgressChanged();

 private:
  QStringList states;
  QStringList tags;
  QVariantList progress;
  // The names as last shown, to tell a change without converting them each frame.
  std::vector<std::string> stateNames;
  std::vector<std::string> tagNames;
};

// A timeline's clock, for the look to follow.
class TimelineObject : public QObject {
  Q_OBJECT
  Q_PROPERTY(QVariant definition MEMBER definition)
  Q_PROPERTY(double time READ Time NOTIFY Changed)
  Q_PROPERTY(double progress READ Progress NOTIFY Changed)
  Q_PROPERTY(bool playing READ Playing NOTIFY Changed)

 public:
  QVariant definition;

  double Time() const { return time; }
  double Progress() const { return progressValue; }
  bool Playing() const { return playing; }
  void Show(double now, double share, bool isPlaying);

 Q_SIGNALS:
  void Changed();

 private:
  double time = 0;
  double progressValue = 0;
  bool playing = false;
};

// Lies under every control; the presses that reach it go to the world's gestures.
class PointerSurface : public QQuickItem {
  Q_OBJECT

 public:
  explicit PointerSurface(QQuickItem* parent = nullptr);

  PointerInput* Input = nullptr;

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseUngrabEvent() override;
  void touchEvent(QTouchEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;

 private:
  glm::vec2 ToCanvas(QPointF point) const;
};

// Swallows every press while input is blocked.
class InputShield : public QQuickItem {
  Q_OBJECT

 public:
  explicit InputShield(QQuickItem* parent = nullptr);

 protected:
  void mousePressEvent(QMouseEvent* event) override { event->accept(); }
  void touchEvent(QTouchEvent* event) override { event->accept(); }
  void wheelEvent(QWheelEvent* event) override { event->accept(); }
};

void RegisterQmlTypes();

}  // namespace Tavrin
