import QtQuick
import Lumex

// The dark pill under a pin's face that holds its number or its time.
RoundedBox {
    id: pill
    property alias label: text
    width: Math.max(88, text.implicitWidth + 2 * Theme.gap)
    height: 40
    radius: height / 2
    stretches: true
    color: Theme.tray
    borderColor: Theme.trayLip
    borderWidth: 2

    Label {
        id: text
        // Over a bar that the pill holds, so that the pins' texts are drawn after all their shapes.
        z: 1
        anchors.centerIn: parent
        color: Theme.onColour
        font.pixelSize: Theme.smallTextSize
        font.weight: Font.Black
        wrapMode: Text.NoWrap
        fontSizeMode: Text.FixedSize
    }
}
