import QtQuick
import Lumex

// One row of the console; code sets its text and colour.
Label {
    width: parent ? parent.width : 400
    height: 26
    color: Theme.testerText
    font.pixelSize: Theme.testerLineSize
    font.weight: Font.Normal
    fontSizeMode: Text.FixedSize
    wrapMode: Text.NoWrap
    elide: Text.ElideRight
}
