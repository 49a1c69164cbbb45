import QtQuick
import Lumex

// The dark pill under a pin's face that holds its number or its time.
Rectangle {
    id: pill
    property alias label: text
    width: Math.max(88, text.implicitWidth + 2 * Theme.gap)
    height: 40
    radius: height / 2
    color: Theme.tray
    border.color: Theme.trayLip
    border.width: 2

    Label {
        id: text
        anchors.centerIn: parent
        color: Theme.onColour
        font.pixelSize: Theme.smallTextSize
        font.weight: Font.Black
        wrapMode: Text.NoWrap
        fontSizeMode: Text.FixedSize
    }
}
