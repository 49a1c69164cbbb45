import QtQuick
import Lumex

// The card of a quest station or a building site: the quest giver and its speech bubble, the destination's name and
// stage with the train rarity it takes, the task's currency with the units delivered, on their way and asked for over
// two bars, and the task's reward. A view's Script takes `panel` and `giver`; what a kind adds goes inside.
Column {
    id: root
    property alias panel: panel
    property alias giver: giver
    default property alias extra: extras.data
    // The reward row and its caption; a completed site hides them.
    property alias rewards: rewardBlock
    spacing: 14

    Item {
        id: panel
        width: root.width
        height: header.height
        Script {
            type: "QuestStationWidget"
            fields: ({ stationName: name, currentStage: stage, resourceWidget: resource, progressBar: delivered,
                       progressBarWithAssignment: coming, rewardWidget: rewardRow, rarityLabelContainer: rarityRow,
                       middleSectionBackgroundImage: rarityTint })
        }
        Icon { id: rarityTint; visible: false; tint: Theme.neutral }

        Row {
            id: header
            spacing: Theme.gap
            Item {
                id: giver
                width: 150
                height: 150
                Script { type: "QuestGiverWidget"; fields: ({ questGiverAnimatorRoot: figureRoot, hintWidget: hint, toggleButton: tapGiver }) }
                Rectangle { anchors.fill: parent; radius: width / 2; color: rarityTint.tint; opacity: 0.25 }
                Item { id: figureRoot; anchors.fill: parent }
                Button { id: tapGiver; anchors.fill: parent; opacity: 0; Script { type: "UIButton" } }
                Icon { id: hintMark; key: "Icon_Info"; width: 40; height: 40; anchors.right: parent.right; anchors.top: parent.top }
            }
            Column {
                width: root.width - giver.width - Theme.gap
                anchors.verticalCenter: parent.verticalCenter
                spacing: 4
                // Plain names, in a format that lets a long one shrink to the card instead of running past its edge.
                Heading {
                    id: name
                    width: parent.width
                    height: 56
                    textFormat: Text.StyledText
                    wrapMode: Text.NoWrap
                    fontSizeMode: Text.HorizontalFit
                    minimumPixelSize: 24
                }
                Row {
                    spacing: Theme.gap
                    height: 44
                    Label { id: stage; height: parent.height; color: Theme.muted; wrapMode: Text.NoWrap; visible: text !== "" }
                    // The shared rarity ribbon, drawn at the height of this row.
                    Row {
                        id: rarityRow
                        readonly property string kind: "Group"
                        height: 96
                        scale: parent.height / height
                        transformOrigin: Item.TopLeft
                    }
                }
            }
        }
    }

    // The giver's speech bubble: its name and the task's hint.
    Item {
        id: hint
        width: root.width
        height: bubble.opened > 0 ? bubbleBox.height * bubble.opened : 0
        clip: true
        Script { type: "QuestGiverHintWidget"; fields: ({ toolTipAnimator: bubble, hintIcon: hintMark, nameText: npcName, hintText: hintText }) }
        StateAnimator {
            id: bubble
            parameters: [{ Name: "Show" }, { Name: "Hide" }]
            layers: [{
                Name: "Bubble", Entry: "Closed",
                States: [
                    { Name: "Closed", Tag: "" },
                    { Name: "Open", Tag: "open", Duration: 0.2, Next: "Opened" },
                    { Name: "Opened", Tag: "opened" },
                    { Name: "Close", Tag: "close", Duration: 0.15, Next: "Closed" }
                ],
                // Only an open bubble closes: a shut one that is told to hide, as the screen does each time it opens,
                // stays shut rather than springing open to close again.
                Transitions: [
                    { From: "Any", To: "Open", Trigger: "Show" },
                    { From: "Open", To: "Close", Trigger: "Hide" },
                    { From: "Opened", To: "Close", Trigger: "Hide" }
                ]
            }]
            readonly property real opened: tag === "open" ? progress : tag === "opened" ? 1 : tag === "close" ? 1 - progress : 0
        }
        Rectangle {
            id: bubbleBox
            width: parent.width
            height: bubbleText.height + 2 * Theme.gap
            radius: Theme.smallRadius
            color: Theme.track
            Column {
                id: bubbleText
                x: Theme.gap
                y: Theme.gap
                width: parent.width - 2 * Theme.gap
                Label { id: npcName; width: parent.width; color: Theme.muted; font.pixelSize: Theme.smallTextSize; wrapMode: Text.NoWrap }
                Label { id: hintText; width: parent.width; font.pixelSize: Theme.smallTextSize; wrapMode: Text.WordWrap }
            }
        }
    }

    // The task's currency and its units.
    Item {
        width: root.width
        height: 48
        Item {
            id: resource
            anchors.fill: parent
            Script { type: "ResourceWidget"; fields: ({ uiIcon: resourceIcon, amount: resourceAmount }) }
            AddressableIcon { id: resourceIcon; width: 44; height: 44; anchors.verticalCenter: parent.verticalCenter }
            Label { id: resourceAmount; x: 56; height: parent.height; font.pixelSize: Theme.textSize; wrapMode: Text.NoWrap }
        }
    }
    Item {
        width: root.width
        height: 22
        MeterFill { id: coming; anchors.fill: parent; fill: Theme.go }
        MeterFill { id: delivered; anchors.fill: parent; fill: Theme.gold; track: "transparent" }
    }

    Column {
        id: rewardBlock
        width: root.width
        spacing: 4
        Label {
            width: parent.width
            color: Theme.muted
            font.pixelSize: Theme.smallTextSize
            Script { type: "LocalizedUiText"; fields: ({ localizedStringKey: "UI/States/QuestStation/Reward" }) }
        }
        Item {
            id: rewardRow
            width: parent.width
            height: 112
            Script { type: "QuestStationRewardWidget"; fields: ({ rewardContainer: rewardIcons }) }
            // As high as its items: a spawned item stands at its parent's middle, which a row of no height would put at
            // its top, over the caption.
            Row { id: rewardIcons; height: parent.height; readonly property string kind: "Group"; spacing: Theme.gap }
        }
    }

    Column { id: extras; width: root.width }
}
