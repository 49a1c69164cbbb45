import QtQuick
import Lumex

// A named value in a tester section: the name dimmed with a copy button beside it, the value under it.
Column {
    width: parent ? parent.width : 400
    spacing: 2

    Item {
        width: parent.width
        height: 40

        Label {
            objectName: "name"
            anchors.left: parent.left
            anchors.right: copy.left
            anchors.rightMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            color: Theme.testerDim
            font.pixelSize: Theme.testerLineSize
            minimumPixelSize: 12
        }
        Button {
            id: copy
            objectName: "copy"
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            width: 100
            height: 40
            text: "Copy"
            colour: Theme.testerButton
            caption.font.pixelSize: Theme.testerLineSize
            caption.minimumPixelSize: 12
        }
    }
    Label {
        objectName: "value"
        width: parent.width
        color: Theme.testerText
        font.pixelSize: Theme.testerTextSize
        font.weight: Font.Bold
        fontSizeMode: Text.FixedSize
        elide: Text.ElideNone
        wrapMode: Text.WrapAnywhere
    }
}
