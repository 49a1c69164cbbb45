import QtQuick
import Lumex

// A group inside a tester section: its title opens and closes what it holds, which code adds to `content`; small
// controls that code adds to `header` stand at the title's right end.
Column {
    width: parent ? parent.width : 400
    spacing: 6

    Item {
        width: parent.width
        height: 46

        Button {
            objectName: "title"
            anchors.fill: parent
            colour: Theme.testerSubSection
            caption.font.pixelSize: Theme.testerTextSize
            caption.minimumPixelSize: 12
            caption.horizontalAlignment: Text.AlignLeft
        }
        Row {
            objectName: "header"
            anchors.right: parent.right
            anchors.rightMargin: 6
            anchors.verticalCenter: parent.verticalCenter
            spacing: 6
        }
    }
    Column {
        objectName: "content"
        x: 12
        width: parent.width - 12
        spacing: 6
    }
}
