import QtQuick
import Lumex

// A yes/no marker in a tester section: its caption in a box that is lit while its value is true.
Rectangle {
    property bool lit: false
    width: parent ? parent.width : 400
    height: 40
    radius: 6
    color: lit ? Theme.testerFill : Theme.testerSubSection

    Label {
        objectName: "caption"
        anchors.fill: parent
        anchors.leftMargin: 10
        verticalAlignment: Text.AlignVCenter
        color: Theme.testerText
        font.pixelSize: Theme.testerLineSize
        minimumPixelSize: 12
    }
}
