import QtQuick
import Lumex
import Lumex.Widgets

// The fortune wheel's tab in the shop: the wheel, a line on what it gives, and the button that opens it.
Item {
    id: root
    width: 520
    height: 480

    Script { type: "ShopItemFortuneWheelWidget"; fields: ({ openButton: open }) }

    Card {
        anchors.fill: parent
        RoundedBox {
            id: stage
            x: Theme.gap
            y: Theme.gap
            width: parent.width - 2 * Theme.gap
            height: 220
            radius: Theme.smallRadius
            color: Theme.track
            Icon { key: "Icon_Wheel"; anchors.centerIn: parent; width: 190; height: 190 }
        }
        Heading {
            id: name
            x: Theme.gap
            y: stage.y + stage.height + 8
            width: parent.width - 2 * Theme.gap
            horizontalAlignment: Text.AlignHCenter
            font.pixelSize: Theme.textSize
            wrapMode: Text.NoWrap
            Script { type: "LocalizedUiText"; fields: ({ localizedStringKey: "UI/States/Shop/FortuneWheel" }) }
        }
        GameButton {
            id: open
            objectName: "ShopOpenFortuneWheel"
            x: Theme.gap
            width: parent.width - 2 * Theme.gap
            anchors.bottom: parent.bottom
            anchors.bottomMargin: Theme.lipHeight + Theme.gap
            variant: "premium"
            Label {
                anchors.centerIn: parent
                anchors.verticalCenterOffset: -Theme.lipHeight / 2
                color: Theme.onColour
                wrapMode: Text.NoWrap
                Script { type: "LocalizedUiText"; fields: ({ localizedStringKey: "UI/States/Shop/SpinTheWheel" }) }
            }
        }
    }
}
