import QtQuick
import Lumex

// A bar that code fills, as a slider the player cannot drag: capacity, progress through a level or a task.
ProgressBar {
    readonly property string kind: "Slider"
    property real from: 0
    property real to: 1
    signal moved()
}
