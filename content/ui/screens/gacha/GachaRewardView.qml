import QtQuick
import Lumex
import Lumex.Widgets

// What was won, rising on the depot's turntable, filling the window: the top bar at the top right, a "new" ribbon
// over the picture for a train the player did not have, the card at the left once the reveal has played, and the skip
// button at the bottom right while it plays. Dragging across the picture turns the turntable.
Item {
    id: root
    anchors.fill: parent

    Script {
        type: "GachaRewardView"
        fields: ({ currencyWidgetController: currencies, gachaRewardInfoCard: infoCard, cameraOutput: output,
                   rotationController: turntable, newRibbon: ribbon, animator: animator, skipBtn: skip,
                   splashScreen: splash })
    }
    StateAnimator {
        id: animator
        parameters: [{ Name: "Show" }]
        layers: [{
            Name: "Card", Entry: "Hidden",
            States: [
                { Name: "Hidden", Tag: "hide" },
                { Name: "Show", Tag: "show", Duration: 0.3, Next: "Shown" },
                { Name: "Shown", Tag: "ShowStatic" }
            ],
            Transitions: [{ From: "Hidden", To: "Show", Trigger: "Show" }]
        }]
    }
    readonly property real cardIn: animator.state === "Hidden" ? 0 : animator.state === "Show" ? animator.progress : 1

    Item { id: output; anchors.fill: parent }
    TouchArea {
        anchors.fill: parent
        Script { id: turntable; type: "RotationController" }
    }
    Rectangle {
        id: splash
        anchors.fill: parent
        color: Theme.tray
        Label { anchors.centerIn: parent; text: "Opening the depot…"; color: Theme.onColour }
    }

    CurrencyBar {
        id: currencies
        currencies: [10, 9]
        anchors.right: parent.right
        anchors.rightMargin: Theme.spacing
        y: Theme.spacing
    }

    Rectangle {
        id: ribbon
        anchors.horizontalCenter: parent.horizontalCenter
        y: Theme.spacing
        width: newLabel.implicitWidth + 4 * Theme.gap
        height: 72
        radius: height / 2
        color: Theme.stop
        border.color: Theme.card
        border.width: 4
        Heading {
            id: newLabel
            anchors.centerIn: parent
            text: "New train!"
            color: Theme.onColour
            wrapMode: Text.NoWrap
        }
    }

    // The card, sliding in from the left once the reveal has played.
    Item {
        id: infoCard
        x: Theme.spacing - (1 - root.cardIn) * 120
        anchors.verticalCenter: parent.verticalCenter
        width: 560
        height: childrenRect.height
        opacity: root.cardIn
        Script { type: "ClaimGachaRewardCardComponent" }
    }

    GameButton {
        id: skip
        text: "Skip"
        width: 240
        anchors.right: parent.right
        anchors.rightMargin: Theme.spacing
        anchors.bottom: parent.bottom
        anchors.bottomMargin: Theme.spacing
    }
}
