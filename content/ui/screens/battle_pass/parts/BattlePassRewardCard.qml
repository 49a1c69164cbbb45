import QtQuick
import Lumex
import Lumex.Widgets

// One reward of the track: its picture and amount, the claim button, and its state: ready (glowing, with a video
// button where the reward has one), locked behind the premium pass, or claimed (shaded, with a check). Code shows and
// hides each part whenever it sets the card up, so none starts hidden here.
Item {
    id: root
    property bool premium: false
    width: 200
    height: 264

    Script {
        type: "BattlePassRewardWidget"
        fields: ({ uiGradient: glow, image: picture, amount: amount, adButton: video, checkmark: check,
                   locked: lock, grayOverlay: shade, button: claim, infoButton: info, reachedFooter: footer })
    }

    RoundedBox {
        id: glow
        anchors.fill: parent
        anchors.margins: -6
        radius: Theme.radius + 6
        color: root.premium ? Theme.premium : Theme.gold
    }
    Card {
        anchors.fill: parent
        RoundedBox {
            id: footer
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            anchors.bottomMargin: Theme.lipHeight
            height: 104
            radius: Theme.radius
            color: root.premium ? Theme.premium : Theme.gold
            opacity: 0.35
        }
        AddressableIcon {
            id: picture
            anchors.horizontalCenter: parent.horizontalCenter
            y: 18
            width: 96
            height: 96
        }
        Heading {
            id: amount
            y: 116
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            font.pixelSize: Theme.largeTextSize
            wrapMode: Text.NoWrap
            fontSizeMode: Text.HorizontalFit
            minimumPixelSize: 22
        }
        GameButton {
            id: claim
            objectName: root.premium ? "BattlePassClaimPremium" : "BattlePassClaimFree"
            // A claimed reward shows its check in the button's place.
            opacity: check.visible ? 0 : 1
            x: Theme.gap / 2
            width: parent.width - Theme.gap
            height: 76
            anchors.bottom: parent.bottom
            anchors.bottomMargin: Theme.lipHeight + 6
            variant: "collect"
            Label {
                anchors.centerIn: parent
                anchors.verticalCenterOffset: -Theme.lipHeight / 2
                color: Theme.onColour
                wrapMode: Text.NoWrap
                Script { type: "LocalizedUiText"; fields: ({ localizedStringKey: "UI/States/QuestLogView/Claim" }) }
            }
        }
    }
    IconButton {
        id: video
        objectName: "BattlePassWatchVideo"
        iconName: "Icon_WatchAds"
        colour: Theme.premium
        width: 76
        height: 76
        x: -Theme.gap / 2
        y: -Theme.gap / 2
        Script { type: "UIButton" }
    }
    IconButton {
        id: info
        objectName: "BattlePassRewardOdds"
        iconName: "Icon_Info"
        colour: Theme.premium
        width: 76
        height: 76
        x: root.width - width + Theme.gap / 2
        y: -Theme.gap / 2
        Script { type: "UIButton" }
    }
    Item {
        id: shade
        anchors.fill: parent
        RoundedBox { anchors.fill: parent; radius: Theme.radius; color: Theme.shade }
    }
    Icon {
        id: check
        key: "Icon_Check"
        width: 72
        height: 72
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: Theme.lipHeight + 8
    }
    // In the video button's corner, which a locked reward never shows, clear of the odds' button.
    Icon {
        id: lock
        key: "Icon_Lock"
        width: 52
        height: 52
        x: 10
        y: 10
    }
}
