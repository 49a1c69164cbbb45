import QtQuick
import Lumex

// A bar that fills from the left, which code sets as a slider.
Item {
    id: meter
    readonly property string kind: "Slider"
    property real from: 0
    property real to: 1
    property real value: 0
    property color fill: Theme.gold
    property color track: Theme.track
    signal moved()
    implicitHeight: 18
    ProgressBar { anchors.fill: parent; value: meter.value; fill: meter.fill; color: meter.track }
}
