import QtQuick
import Lumex
import Lumex.Widgets

// A map chest's offer of more for a video: what its slot may give, and the button that plays the video.
Item {
    anchors.fill: parent

    // A currency the slot may give: its icon over the amount or range.
    component RewardSlot: Item {
        width: 150
        height: 130
        Script { type: "UIIconAmountComponent"; fields: ({ amountText: rewardAmount, uiIconStrokeGroup: rewardIcon }) }
        IconStrokeGroup {
            id: rewardIcon
            width: 80
            height: 80
            anchors.horizontalCenter: parent.horizontalCenter
        }
        Label {
            id: rewardAmount
            anchors.top: rewardIcon.bottom
            anchors.topMargin: Theme.gap / 2
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            font.pixelSize: Theme.largeTextSize
            wrapMode: Text.NoWrap
        }
    }

    Script {
        type: "ChestDialog"
        fields: ({ cancel: frame.closeButton, headerText: frame.heading, confirmButtonWithIcon: watch,
                   rewards: [first, second, third, fourth] })
    }

    DialogFrame {
        id: frame
        cardWidth: 860
        cardHeight: 520

        Label {
            id: message
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.top: parent.top
            height: 70
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            wrapMode: Text.WordWrap
            font.pixelSize: Theme.largeTextSize
            Script { type: "LocalizedUiText"; fields: ({ localizedStringKey: "UI/Chest/VideoBonus" }) }
        }
        Row {
            id: rows
            anchors.top: message.bottom
            anchors.topMargin: Theme.spacing
            anchors.horizontalCenter: parent.horizontalCenter
            spacing: Theme.spacing * 2
            RewardSlot { id: first }
            RewardSlot { id: second }
            RewardSlot { id: third }
            RewardSlot { id: fourth }
        }
        GameButton {
            id: watch
            colour: Theme.go
            width: 360
            iconKey: "Icon_Camera"
            anchors.bottom: parent.bottom
            anchors.horizontalCenter: parent.horizontalCenter
        }
    }
}
