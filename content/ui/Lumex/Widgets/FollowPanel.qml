import QtQuick
import Lumex

// The panel of a followed train: its name on the rarity colour and its star level, and for a train out on a job what
// it carries, whom it serves, its trip's time left over a bar, and the speed-up; an arrived mine or refinery train
// offers the collect in place of the speed-up, a mine train also the resend.
Item {
    id: root
    width: 660
    height: destination ? 330 : 150
    property bool destination: true
    property bool giver: false
    property bool collects: false
    property bool resends: false
    readonly property bool collecting: animator.tag === "collect"
    property var variants: []
    readonly property int rarity: {
        const order = ["Common", "Rare", "Epic", "Legendary", "Mythic"]
        for (const variant of variants) {
            const index = order.indexOf(variant)
            if (index >= 0)
                return index
        }
        return 0
    }

    Script {
        type: "TrainFollowInfoWidget"
        fields: {
            var parts = { trainText: name, trainStarLevelDetail: star }
            if (root.destination) {
                parts.rewardImage = rewardIcon
                parts.rewardText = rewardAmount
                parts.timerGroup = timeLeft
                parts.progressWidget = progress
                parts.speedUpBtn = speedup
            }
            if (root.collects) {
                parts.animator = animator
                parts.collectBtn = collect
            }
            if (root.resends)
                parts.resendBtn = resend
            if (root.giver)
                parts.questGiverIcon = giverIcon
            return parts
        }
    }
    StateAnimator {
        id: animator
        parameters: [{ Name: "EnRoute" }, { Name: "Collect" }]
        layers: [{
            Name: "Trip", Entry: "EnRoute",
            States: [{ Name: "EnRoute", Tag: "enroute" }, { Name: "Collect", Tag: "collect" }],
            Transitions: [{ From: "Any", To: "EnRoute", Trigger: "EnRoute" }, { From: "Any", To: "Collect", Trigger: "Collect" }]
        }]
    }

    Card {
        anchors.fill: parent
        // Presses on the panel stay on it.
        MouseArea { anchors.fill: parent; z: -1 }

        Rectangle {
            id: header
            width: parent.width
            height: 84
            radius: Theme.radius
            color: Theme.rarityColour(root.rarity)
            Rectangle { width: parent.width; height: parent.radius; anchors.bottom: parent.bottom; color: parent.color }
            Label {
                id: name
                x: Theme.spacing
                width: parent.width - 3 * Theme.spacing - star.width
                height: parent.height
                color: Theme.onColour
                font.pixelSize: Theme.largeTextSize
                verticalAlignment: Text.AlignVCenter
                wrapMode: Text.NoWrap
                elide: Text.ElideRight
            }
            // The star level: gold at the top of the train's evolution.
            Item {
                id: star
                anchors.right: parent.right
                anchors.rightMargin: Theme.gap
                anchors.verticalCenter: parent.verticalCenter
                width: 68
                height: 68
                Script {
                    type: "StarLevelDetailComponent"
                    fields: ({ animator: starLook, levelTxt: starLevel, maxLevelTxt: maxStarLevel })
                }
                StateAnimator {
                    id: starLook
                    parameters: [{ Name: "Level_Maxed", Kind: "Bool" }]
                    layers: [{
                        Name: "Level", Entry: "Climbing",
                        States: [{ Name: "Climbing", Tag: "" }, { Name: "Maxed", Tag: "maxed" }],
                        Transitions: [{ From: "Climbing", To: "Maxed", Conditions: [{ Parameter: "Level_Maxed", Test: "IsTrue" }] },
                                      { From: "Maxed", To: "Climbing", Conditions: [{ Parameter: "Level_Maxed", Test: "IsFalse" }] }]
                    }]
                }
                readonly property bool maxed: starLook.tag === "maxed"
                Icon { anchors.fill: parent; key: star.maxed ? "Icon_LevelStar_Gold" : "Icon_LevelStar_Gold_Empty" }
                Label {
                    id: starLevel
                    anchors.centerIn: parent
                    anchors.verticalCenterOffset: 3
                    visible: !star.maxed
                    color: Theme.onColour
                    font.pixelSize: Theme.smallTextSize
                    wrapMode: Text.NoWrap
                }
                Label {
                    id: maxStarLevel
                    anchors.centerIn: parent
                    anchors.verticalCenterOffset: 3
                    visible: star.maxed
                    color: Theme.ink
                    font.pixelSize: Theme.smallTextSize
                    wrapMode: Text.NoWrap
                }
            }
        }

        // A train without a job says so.
        Label {
            visible: !root.destination
            x: Theme.spacing
            y: header.height + Theme.gap
            width: parent.width - 2 * Theme.spacing
            color: Theme.muted
            wrapMode: Text.NoWrap
            elide: Text.ElideRight
            Script { type: "LocalizedUiText"; fields: ({ localizedStringKey: "UI/States/TrainFollowInfo/Idle" }) }
        }

        Item {
            visible: root.destination
            x: Theme.spacing
            y: header.height + Theme.gap
            width: parent.width - 2 * Theme.spacing
            height: parent.height - y - Theme.spacing - Theme.lipHeight

            // Whom the goods go to, and what the train carries or brings.
            Row {
                id: cargo
                height: 72
                spacing: Theme.gap
                Rectangle {
                    visible: root.giver
                    width: 72
                    height: 72
                    radius: 36
                    color: Theme.track
                    AddressableIcon { id: giverIcon; anchors.fill: parent; anchors.margins: 6; fillMode: Image.PreserveAspectFit }
                }
                AddressableIcon { id: rewardIcon; width: 60; height: 60; anchors.verticalCenter: parent.verticalCenter }
                Label {
                    id: rewardAmount
                    anchors.verticalCenter: parent.verticalCenter
                    font.pixelSize: Theme.headingSize
                    wrapMode: Text.NoWrap
                }
            }
            Label {
                id: timeLeft
                anchors.right: parent.right
                y: cargo.y + (cargo.height - height) / 2
                color: Theme.muted
                font.pixelSize: Theme.textSize
                wrapMode: Text.NoWrap
            }
            Item {
                id: progress
                readonly property string kind: "Slider"
                property real from: 0
                property real to: 1
                property real value: 0
                signal moved()
                y: cargo.height + Theme.gap
                width: parent.width
                height: 16
                ProgressBar { anchors.fill: parent; value: progress.value; fill: root.collecting ? Theme.collect : Theme.premium }
            }

            // By the trip's face: the speed-up on the way, the collect and the resend once arrived.
            Row {
                anchors.bottom: parent.bottom
                width: parent.width
                height: Theme.controlHeight
                spacing: Theme.gap
                Button {
                    id: speedup
                    variant: "premium"
                    width: parent.width
                    Script { type: "UIButton" }
                    Script { type: "ShownByTag"; fields: ({ animator: animator, tags: ["enroute"] }) }
                    Script { type: "SfxTrigger"; fields: ({ clipKey: "Sfx_Click" }) }
                }
                Button {
                    id: collect
                    variant: "collect"
                    visible: root.collects
                    width: root.resends ? (parent.width - parent.spacing) / 2 : parent.width
                    Script { type: "UIButton" }
                    Script { type: "ShownByTag"; fields: ({ animator: animator, tags: ["collect"] }) }
                    Script { type: "SfxTrigger"; fields: ({ clipKey: "Sfx_Collect" }) }
                    Label {
                        anchors.centerIn: parent
                        anchors.verticalCenterOffset: -Theme.lipHeight / 2
                        color: Theme.onColour
                        wrapMode: Text.NoWrap
                        Script { type: "LocalizedUiText"; fields: ({ localizedStringKey: "UI/Buttons/DispatcherCollect" }) }
                    }
                }
                Button {
                    id: resend
                    visible: root.resends
                    width: (parent.width - parent.spacing) / 2
                    Script { type: "UIButton" }
                    Script { type: "ShownByTag"; fields: ({ animator: animator, tags: ["collect"] }) }
                    Script { type: "SfxTrigger"; fields: ({ clipKey: "Sfx_Click" }) }
                    Label {
                        anchors.centerIn: parent
                        anchors.verticalCenterOffset: -Theme.lipHeight / 2
                        color: Theme.onColour
                        wrapMode: Text.NoWrap
                        Script { type: "LocalizedUiText"; fields: ({ localizedStringKey: "UI/States/TrainFollowInfo/Resend" }) }
                    }
                }
            }
        }
    }
}
