import QtQuick
import Lumex

// A tester section: its title opens and closes what it holds, which code adds to `content`.
Column {
    width: parent ? parent.width : 400
    spacing: 6

    Button {
        objectName: "title"
        width: parent.width
        height: Theme.testerRowHeight
        colour: Theme.testerSection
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
