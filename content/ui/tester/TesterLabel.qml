import QtQuick
import Lumex

// A line of text in a tester section.
Label {
    width: parent ? parent.width : 400
    color: Theme.testerText
    font.pixelSize: Theme.testerTextSize
    font.weight: Font.Bold
    fontSizeMode: Text.FixedSize
    elide: Text.ElideNone
    wrapMode: Text.Wrap
}
