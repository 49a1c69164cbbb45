import QtQuick
import Lumex

// A group inside a tester section: its title opens and closes what it holds, which code adds to `content`.
Column {
    width: parent ? parent.width : 400
    spacing: 6

    Button {
        objectName: "title"
        width: parent.width
        height: 46
        colour: Theme.testerSubSection
        caption.font.pixelSize: Theme.testerTextSize
        caption.minimumPixelSize: 12
        caption.horizontalAlignment: Text.AlignLeft
    }
    Column {
        objectName: "content"
        x: 12
        width: parent.width - 12
        spacing: 6
    }
}
