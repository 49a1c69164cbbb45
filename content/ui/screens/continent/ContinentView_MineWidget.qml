import QtQuick
import Lumex
import Lumex.Widgets
import "../../pins/parts"

// A mine of the picked map: its picture, its stock against its capacity, a tick when a train's trip there has ended
// and a train while one is on its way. A tap opens the mine.
Item {
    id: root
    width: 190
    height: 190

    Script {
        type: "MineContinentWidget"
        fields: ({ icon: picture, valueText: value, progressFill: bar, deliveryIndicator: marks.delivery,
                   checkmarkIndicator: marks.done, btn: press })
    }

    Card { anchors.fill: parent; colour: Theme.track }
    Pressable {
        id: press
        objectName: "ContinentMine"
        anchors.fill: parent
    }
    AddressableIcon {
        id: picture
        width: 104
        height: 104
        anchors.horizontalCenter: parent.horizontalCenter
        y: Theme.gap
    }
    Label {
        id: value
        anchors.horizontalCenter: parent.horizontalCenter
        y: picture.y + picture.height + 2
        font.pixelSize: Theme.smallTextSize
        wrapMode: Text.NoWrap
    }
    PinBar {
        id: bar
        tint: Theme.gold
        width: parent.width - 2 * Theme.spacing
        height: 14
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: Theme.gap + Theme.lipHeight
    }
    ContinentWidgetMarks { id: marks }
}
