import QtQuick
import Lumex
import Lumex.Widgets

// The layout every reward screen shares: a title over a row of reward items, the claim button and, where the screen
// offers one, the video bonus with its countdown. `extra` holds what a screen adds above the title.
Item {
    id: frame
    property alias title: title
    property alias items: items
    property alias claimButton: claim
    property alias watchAdButton: watch
    property alias watchAdTimer: countdown
    property alias animator: animator
    property alias header: header.data
    property real headerHeight: 0

    anchors.fill: parent

    StateAnimator {
        id: animator
        parameters: [{ Name: "Show" }]
        layers: [{
            Name: "Screen", Entry: "Hidden",
            States: [
                { Name: "Hidden", Tag: "hide" },
                { Name: "Show", Tag: "show", Duration: 0.25, Next: "Shown" },
                { Name: "Shown", Tag: "ShowStatic" }
            ],
            Transitions: [{ From: "Any", To: "Show", Trigger: "Show" }]
        }]
    }
    readonly property real shown: animator.state === "Hidden" ? 0 : animator.state === "Show" ? animator.progress : 1

    Rectangle {
        anchors.fill: parent
        color: Theme.rewardShade
        opacity: frame.shown
        MouseArea { anchors.fill: parent }
    }

    Column {
        anchors.centerIn: parent
        width: parent.width - 2 * Theme.spacing
        spacing: Theme.spacing
        opacity: frame.shown

        Item {
            id: header
            width: parent.width
            height: frame.headerHeight
        }
        Label {
            id: title
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            color: Theme.onColour
            font.pixelSize: Theme.headingSize + 12
            wrapMode: Text.WordWrap
            Component.onCompleted: ToastRoom.keepClear(this)
            Component.onDestruction: ToastRoom.release(this)
        }
        Row {
            id: items
            anchors.horizontalCenter: parent.horizontalCenter
            spacing: Theme.spacing
            height: 250
        }
        Row {
            anchors.horizontalCenter: parent.horizontalCenter
            spacing: Theme.spacing
            GameButton {
                id: claim
                text: "Claim"
                width: 320
            }
            PriceButton {
                id: watch
                text: "Watch"
                variant: "premium"
                visible: false
            }
            Item {
                id: countdown
                visible: false
                width: 200
                height: Theme.controlHeight
                Script { type: "TimerGroup"; fields: ({ amount: time, icon: clock }) }
                IconStrokeGroup {
                    id: clock
                    width: 52
                    height: 52
                    anchors.verticalCenter: parent.verticalCenter
                }
                Label {
                    id: time
                    anchors.left: clock.right
                    anchors.leftMargin: Theme.gap / 2
                    anchors.verticalCenter: parent.verticalCenter
                    color: Theme.onColour
                    font.pixelSize: Theme.textSize
                }
            }
        }
    }
}
