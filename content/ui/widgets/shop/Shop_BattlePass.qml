import QtQuick
import Lumex
import Lumex.Widgets

// The battle pass's tab in the shop: the season's picture, how long it still runs, and the button to the pass, or to
// its premium offer while the player has no premium.
Item {
    id: root
    width: 520
    height: 480

    Script {
        type: "ShopItemBattlePassWidget"
        fields: ({ seasonImage: season, timerSection: timer, openButton: open })
    }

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
            AddressableIcon { id: season; anchors.centerIn: parent; width: 190; height: 190 }
        }
        ShopTimerSection {
            id: timer
            anchors.horizontalCenter: stage.horizontalCenter
            anchors.verticalCenter: stage.top
        }
        Heading {
            x: Theme.gap
            y: stage.y + stage.height + 8
            width: parent.width - 2 * Theme.gap
            horizontalAlignment: Text.AlignHCenter
            font.pixelSize: Theme.textSize
            wrapMode: Text.NoWrap
            Script { type: "LocalizedUiText"; fields: ({ localizedStringKey: "UI/States/Shop/BattlePass/Title" }) }
        }
        GameButton {
            id: open
            objectName: "ShopOpenBattlePass"
            x: Theme.gap
            width: parent.width - 2 * Theme.gap
            anchors.bottom: parent.bottom
            anchors.bottomMargin: Theme.lipHeight + Theme.gap
            variant: "premium"
        }
    }
}
