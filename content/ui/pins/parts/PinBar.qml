import QtQuick
import Lumex

// A thin bar that fills from the left, driven as an image is: by `fill` and `tint`.
Item {
    id: bar
    readonly property string kind: "Image"
    property string source: ""
    property var variants: []
    property color tint: Theme.go
    property real fill: 0
    property bool grey: false
    signal failed()

    implicitWidth: 80
    implicitHeight: 10

    RoundedBox {
        anchors.fill: parent
        radius: height / 2
        stretches: true
        color: Theme.track
    }
    RoundedBox {
        height: parent.height
        width: parent.width * Math.max(0, Math.min(1, bar.fill))
        visible: bar.fill > 0
        radius: height / 2
        stretches: true
        color: bar.grey ? Theme.disabled : bar.tint
    }
}
