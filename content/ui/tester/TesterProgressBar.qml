import QtQuick
import Lumex

// A bar in a tester section: its caption over a track that fills from the left, or from the right. Code sets the
// fill, the side, the warning colour and the caption; an empty caption hides it.
Column {
    id: bar
    property string caption: ""
    property real fill: 0
    property bool fromRight: false
    property bool warning: false
    width: parent ? parent.width : 400
    spacing: 2

    Label {
        width: parent.width
        visible: bar.caption !== ""
        text: bar.caption
        color: Theme.testerText
        font.pixelSize: Theme.testerLineSize
        minimumPixelSize: 12
    }
    Rectangle {
        id: track
        width: parent.width
        height: 24
        color: bar.warning ? Theme.testerWarningTrack : Theme.testerTrack
        Rectangle {
            y: 1
            height: parent.height - 2
            width: parent.width * bar.fill
            x: bar.fromRight ? parent.width - width - 1 : 1
            color: bar.warning ? Theme.testerWarningFill : Theme.testerFill
        }
    }
}
