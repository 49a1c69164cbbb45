import QtQuick
import Lumex
import Lumex.Widgets

// One slot of the long-distance line: the town the trains go to, the rewards a train sent now would earn, and the time
// until they expire; while a train is on its way, the train in place of the time. A press selects it.
Card {
    id: root
    width: 400
    // As tall as the room that the line's row of slots offers, up to 400, and never shorter than its content: on a 4:3
    // screen the line's card stands lower, under the top bar.
    readonly property real contentHeight: content.height + 2 * Theme.spacing + Theme.lipHeight
    height: parent && parent.room > 0 ? Math.max(contentHeight, Math.min(400, parent.room)) : 400
    readonly property bool selected: animator.tag === "selected"
    readonly property bool assigned: assignment.tag === "assigned"
    colour: selected ? "#fff1cf" : Theme.card

    Script {
        type: "LongDistanceDestinationSlotPoolable"
        fields: ({ destinationName: town, cardButton: press, animator: animator, commonRewards: [first, second, third],
                   premiumReward: premium, rewardTimer: timer, assignmentStateAnimator: assignment,
                   trainThumbnail: train, timerCaption: timerCaption, tripText: trip })
    }
    StateAnimator {
        id: animator
        parameters: [{ Name: "Selected" }, { Name: "Idle" }]
        layers: [{ Name: "Card", Entry: "Idle",
                   States: [{ Name: "Idle", Tag: "" }, { Name: "Selected", Tag: "selected" }],
                   Transitions: [{ From: "Any", To: "Selected", Trigger: "Selected" },
                                 { From: "Any", To: "Idle", Trigger: "Idle" }] }]
    }
    StateAnimator {
        id: assignment
        parameters: [{ Name: "Assigned" }, { Name: "NonAssigned" }]
        layers: [{ Name: "Slot", Entry: "Free",
                   States: [{ Name: "Free", Tag: "" }, { Name: "Assigned", Tag: "assigned" }],
                   Transitions: [{ From: "Any", To: "Assigned", Trigger: "Assigned" },
                                 { From: "Any", To: "Free", Trigger: "NonAssigned" }] }]
    }

    // The edge that marks the selected slot.
    Rectangle {
        anchors.fill: parent
        anchors.bottomMargin: Theme.lipHeight
        radius: Theme.radius
        color: "transparent"
        border.width: 6
        border.color: Theme.gold
        visible: root.selected
    }

    // One reward: its icon and amount, greyed while there is none.
    component RewardCell: Item {
        id: cell
        width: 104
        height: 120
        readonly property bool unlocked: cellAnimator.tag === "unlocked"
        Script { type: "LongDistanceRewardComponent"; fields: ({ animator: cellAnimator, amountText: amount, rewardIcon: icon }) }
        StateAnimator {
            id: cellAnimator
            parameters: [{ Name: "Reward_Unlocked" }, { Name: "Reward_Locked" }]
            layers: [{ Name: "Cell", Entry: "Empty",
                       States: [{ Name: "Empty", Tag: "empty" }, { Name: "Unlocked", Tag: "unlocked" },
                                { Name: "Locked", Tag: "locked" }],
                       Transitions: [{ From: "Any", To: "Unlocked", Trigger: "Reward_Unlocked" },
                                     { From: "Any", To: "Locked", Trigger: "Reward_Locked" }] }]
        }
        visible: cellAnimator.tag !== "empty"
        opacity: unlocked ? 1 : 0.4
        Rectangle { anchors.fill: parent; radius: Theme.smallRadius; color: Theme.track }
        IconStrokeGroup { id: icon; width: 64; height: 64; anchors.horizontalCenter: parent.horizontalCenter; y: 8 }
        Label {
            id: amount
            anchors.horizontalCenter: parent.horizontalCenter
            anchors.bottom: parent.bottom
            anchors.bottomMargin: 4
            font.pixelSize: Theme.smallTextSize
            wrapMode: Text.NoWrap
        }
    }

    Pressable { id: press; anchors.fill: parent; target: root }

    Column {
        id: content
        x: Theme.spacing
        y: Theme.spacing
        width: parent.width - 2 * Theme.spacing
        spacing: Theme.gap

        Heading { id: town; width: parent.width; height: 56; wrapMode: Text.NoWrap; fontSizeMode: Text.HorizontalFit }

        Row {
            spacing: Theme.gap / 2
            RewardCell { id: first }
            RewardCell { id: second }
            RewardCell { id: third }
        }
        Item {
            width: parent.width
            height: 72
            RewardCell { id: premium; visible: false }
            // The time left to earn these rewards.
            Row {
                id: timer
                spacing: 8
                anchors.verticalCenter: parent.verticalCenter
                visible: !root.assigned
                Script { type: "TimerGroup"; fields: ({ amount: time, icon: clock }) }
                IconStrokeGroup { id: clock; width: 1; height: 1 }
                Label { id: timerCaption; color: Theme.muted; wrapMode: Text.NoWrap; anchors.verticalCenter: parent.verticalCenter }
                Label { id: time; wrapMode: Text.NoWrap; anchors.verticalCenter: parent.verticalCenter }
            }
            // The train on its way there, and the trip's time left; the card shows it while the slot has a trip.
            Row {
                visible: false
                spacing: Theme.gap
                anchors.verticalCenter: parent.verticalCenter
                AddressableIcon {
                    id: train
                    width: 150
                    height: 72
                }
                Label {
                    id: trip
                    width: root.width - 2 * Theme.spacing - 150 - Theme.gap
                    font.pixelSize: Theme.smallTextSize
                    anchors.verticalCenter: parent.verticalCenter
                    wrapMode: Text.NoWrap
                    fontSizeMode: Text.HorizontalFit
                }
            }
        }
    }
}
