import QtQuick
import Lumex

// A square button of the map's edges: an icon over its caption on a cream tile, with a red badge in its corner when
// something behind it waits for the player. The badge either marks something new or something to claim, or counts.
Item {
    id: root
    readonly property string kind: "Button"
    property string text: ""
    property bool dimmed: false
    // Held down from its press until the answer comes.
    property bool waiting: false
    // "collect" or "premium" tints the tile's edge; empty leaves it plain.
    property string variant: ""
    property string iconName: ""
    property string captionKey: ""
    readonly property bool pressed: touch.pressed
    signal clicked()

    width: 150
    height: 150

    Script { type: "OnboardingButtonLift" }
    Script {
        type: "UINotificationButton"
        fields: ({ notification: badge, notificationIcons: [newMark, claimMark], animator: animator,
                   amountText: count, activationListener: root })
    }
    Script { type: "SfxTrigger"; fields: ({ clipKey: "Sfx_Click" }) }

    StateAnimator {
        id: animator
        parameters: [{ Name: "Show", Kind: "Trigger" }, { Name: "Hide", Kind: "Trigger" }]
        layers: [{
            Name: "Badge", Entry: "Hidden",
            States: [
                { Name: "Hidden", Tag: "", Duration: 1, Loop: true },
                { Name: "Show", Tag: "show", Duration: 0.2, Next: "Shown" },
                { Name: "Shown", Tag: "", Duration: 1, Loop: true },
                { Name: "Hide", Tag: "hide", Duration: 0.15, Next: "Hidden" }
            ],
            Transitions: [{ From: "Any", To: "Show", Trigger: "Show" }, { From: "Any", To: "Hide", Trigger: "Hide" }]
        }]
    }

    Card {
        id: face
        anchors.fill: parent
        colour: root.variant === "collect" ? Theme.collect : root.variant === "premium" ? Theme.premium : Theme.card
        opacity: root.enabled && !root.dimmed ? 1 : 0.6
        scale: root.pressed ? 0.95 : 1
        Behavior on scale { NumberAnimation { duration: Theme.shortMotion } }

        Icon {
            key: root.iconName
            anchors.horizontalCenter: parent.horizontalCenter
            y: 14
            width: 76
            height: 76
        }
        Label {
            id: caption
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            anchors.bottomMargin: Theme.lipHeight + 10
            horizontalAlignment: Text.AlignHCenter
            // Plain, so that a long caption shrinks to the tile and, past the smallest size, ends in an ellipsis
            // rather than running past it. No clip: a clipped caption that first shows after the tutorial's first
            // screens was drawn as nothing for the rest of that session.
            textFormat: Text.PlainText
            wrapMode: Text.NoWrap
            fontSizeMode: Text.HorizontalFit
            minimumPixelSize: 22
            font.pixelSize: Theme.smallTextSize
            color: root.variant !== "" ? Theme.onColour : Theme.ink
            Script { type: "LocalizedUiText"; fields: ({ localizedStringKey: root.captionKey }) }
        }
    }
    Item {
        id: badge
        width: 48
        height: 48
        x: root.width - width * 0.7
        y: -height * 0.3
        scale: animator.state === "Show" ? 0.6 + 0.4 * animator.progress
            : animator.state === "Hide" ? 1 - animator.progress : animator.state === "Hidden" ? 0 : 1

        RoundedBox {
            anchors.fill: parent
            radius: width / 2
            color: Theme.stop
            borderColor: Theme.card
            borderWidth: 4
        }
        Icon { id: newMark; key: "Icon_Exclamation"; anchors.centerIn: parent; width: 30; height: 30 }
        Icon { id: claimMark; key: "Icon_Check"; anchors.centerIn: parent; width: 30; height: 30 }
        Label {
            id: count
            anchors.centerIn: parent
            font.pixelSize: 22
            color: Theme.onColour
        }
    }
    MouseArea {
        id: touch
        anchors.fill: parent
        enabled: root.enabled
        onClicked: root.clicked()
    }
}
