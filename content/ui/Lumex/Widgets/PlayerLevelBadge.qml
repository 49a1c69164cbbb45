import QtQuick
import Lumex

// The player's level in a blue disc beside a bar of the way through it. A tap shows, under it, the experience this
// level has taken against what it needs, for a few seconds.
Item {
    id: root
    width: 330
    height: 96

    Script {
        type: "PlayerLevelWidget"
        fields: ({ number: number, fill: bar, playerLevelInfoWidget: tooltip, button: press })
    }

    Item {
        id: face
        anchors.fill: parent

        Card {
            anchors.left: parent.left
            anchors.leftMargin: root.height * 0.6
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            height: 56
            MeterBar {
                id: bar
                anchors.left: parent.left
                anchors.leftMargin: root.height * 0.5
                anchors.right: parent.right
                anchors.rightMargin: Theme.spacing
                anchors.verticalCenter: parent.verticalCenter
                anchors.verticalCenterOffset: -Theme.lipHeight / 2
                height: 18
                fill: Theme.premium
            }
        }
        RoundedBox {
            width: root.height
            height: root.height
            radius: width / 2
            color: Theme.premium
            borderColor: Theme.onColour
            borderWidth: 5
            // A shadow that darkens towards the bottom, so the number stands off the disc.
            GradientEffect {
                source: number
                distanceX: 0
                distanceY: -4
                topColour: Theme.textShadowTop
                bottomColour: Theme.textShadowBottom
            }
            Label {
                id: number
                anchors.centerIn: parent
                color: Theme.onColour
                font.pixelSize: Theme.headingSize
            }
        }
    }
    Pressable {
        id: press
        anchors.fill: parent
        target: face
    }

    Item {
        id: tooltip
        x: root.height / 2
        y: root.height + Theme.gap
        opacity: animator.state === "Hidden" ? 0 : animator.state === "Show" ? animator.progress
            : animator.state === "Hide" ? 1 - animator.progress : 1

        Script { type: "PlayerLevelInfoWidget"; fields: ({ toolTipAnimator: animator, levelText: experience }) }
        StateAnimator {
            id: animator
            parameters: [{ Name: "Show", Kind: "Trigger" }, { Name: "Hide", Kind: "Trigger" }]
            layers: [{
                Name: "Tooltip", Entry: "Hidden",
                States: [
                    { Name: "Hidden", Tag: "", Duration: 1, Loop: true },
                    { Name: "Show", Tag: "show", Duration: 0.15, Next: "Shown" },
                    { Name: "Shown", Tag: "", Duration: 1, Loop: true },
                    { Name: "Hide", Tag: "hide", Duration: 0.15, Next: "Hidden" }
                ],
                Transitions: [{ From: "Any", To: "Show", Trigger: "Show" }, { From: "Any", To: "Hide", Trigger: "Hide" }]
            }]
        }
        Rectangle {
            width: row.width + 2 * Theme.spacing
            height: row.height + 2 * Theme.gap
            radius: Theme.smallRadius
            color: Theme.card
            border.width: 3
            border.color: Theme.lip
            Row {
                id: row
                x: Theme.spacing
                y: Theme.gap
                spacing: Theme.gap / 2
                Icon { key: "Icon_XP"; width: 40; height: 40 }
                Label {
                    id: experience
                    anchors.verticalCenter: parent.verticalCenter
                    wrapMode: Text.NoWrap
                    font.pixelSize: Theme.smallTextSize
                }
            }
        }
    }
}
