import QtQuick
import Lumex
import Lumex.Widgets

// One stage's reward on the track: its picture and amount and the claim button; glowing while ready, with a video
// button where the stage offers one, and shaded with a check once claimed. Code shows and hides each part whenever it
// sets the card up, so none starts hidden here.
Item {
    id: root
    width: 200
    height: 300

    Script {
        type: "LiveOpsRewardWidget"
        fields: ({ uiGradient: glow, image: picture, amount: amount, adButton: video, checkmark: check,
                   grayOverlay: shade, button: claim, infoButton: info })
    }

    RoundedBox {
        id: glow
        anchors.fill: parent
        anchors.margins: -6
        radius: Theme.radius + 6
        color: Theme.gold
    }
    Card {
        anchors.fill: parent
        AddressableIcon {
            id: picture
            anchors.horizontalCenter: parent.horizontalCenter
            y: 26
            width: 104
            height: 104
        }
        Heading {
            id: amount
            y: 140
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            font.pixelSize: Theme.largeTextSize
            wrapMode: Text.NoWrap
            fontSizeMode: Text.HorizontalFit
            minimumPixelSize: 22
        }
        GameButton {
            id: claim
            objectName: "LiveOpsClaimStage"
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
        objectName: "LiveOpsWatchVideo"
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
        objectName: "LiveOpsRewardOdds"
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
}
