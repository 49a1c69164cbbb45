import QtQuick
import Lumex
import Lumex.Widgets

// The dispatchers over the map: the panel of counts and what they are out for, a row of cards, one per train out and
// one per free dispatcher, the offer of another slot, and the close button, which the warehouse counter stands in for
// while what was collected flies.
Item {
    id: root
    anchors.fill: parent

    Script {
        type: "TrainDispatcherView"
        fields: ({ closeScreenBtn: close, closeScreenBackgroundBtn: background, buySlotButton: buy, buySlotWidget: buyOffer,
                   trainDispatcherWidget: dispatcherPanel, transitionAnimator: animator, trainDispatcherContainer: cards,
                   uiTooltipButtonWidget: info, pressWatch: press })
    }
    StateAnimator {
        id: animator
        parameters: [{ Name: "Show" }, { Name: "Hide" }]
        layers: [{
            Name: "Window", Entry: "Hidden",
            States: [{ Name: "Hidden", Tag: "hide" }, { Name: "Showing", Tag: "", Duration: 0.2, Next: "Shown" },
                     { Name: "Shown", Tag: "" }, { Name: "Hiding", Tag: "hide", Duration: 0.15, Next: "Hidden" }],
            Transitions: [{ From: "Any", To: "Showing", Trigger: "Show" }, { From: "Any", To: "Hiding", Trigger: "Hide" }]
        }]
    }

    // A tap beside the card closes the window.
    Button {
        id: background
        anchors.fill: parent
        opacity: 0
        Script { type: "UIButton" }
    }
    Rectangle { anchors.fill: parent; color: Theme.shade; z: -1 }

    Card {
        id: card
        width: Math.min(root.width - 2 * Theme.spacing, 1720)
        height: scroll.y + scroll.height + Theme.spacing + Theme.lipHeight
                + (buyOffer.visible ? buyOffer.height + Theme.spacing : 0)
        anchors.centerIn: parent
        anchors.verticalCenterOffset: 30
        opacity: animator.tag === "hide" ? 0 : 1
        scale: animator.tag === "hide" ? 0.96 : 1
        Behavior on opacity { NumberAnimation { duration: Theme.motion; easing.type: Easing.OutCubic } }
        Behavior on scale { NumberAnimation { duration: Theme.motion; easing.type: Easing.OutCubic } }
        // Presses on the card stay on it.
        MouseArea { anchors.fill: parent; z: -1 }

        Row {
            id: top
            x: Theme.spacing
            y: Theme.spacing
            // Above the counts' panel, which the info button's bubble may reach on a narrow screen.
            z: 1
            spacing: Theme.gap
            Heading {
                anchors.verticalCenter: parent.verticalCenter
                wrapMode: Text.NoWrap
                Script { type: "LocalizedUiText"; fields: ({ localizedStringKey: "UI/States/TrainDispatcher/Title" }) }
            }
            IconButton {
                id: info
                iconName: "Icon_Info"
                colour: Theme.premium
                implicitWidth: 76
                implicitHeight: 76
                anchors.verticalCenter: parent.verticalCenter
                // The bubble opens to the button's right: above it stands the top bar, to its left the screen's edge.
                Script {
                    type: "UITooltipButtonWidget"
                    fields: ({ textId: "UI/States/TrainDispatcher/Tooltip", tooltipArrowPosition: "LeftCenter" })
                }
                Script { type: "SfxTrigger"; fields: ({ clipKey: "Sfx_Click" }) }
            }
        }
        DispatcherPanel {
            id: dispatcherPanel
            objectName: "WindowDispatcherWidget"
            anchors.right: parent.right
            anchors.rightMargin: Theme.spacing + 60
            y: Theme.spacing
            // Over its own cards the panel only tells: each card collects its train, which a press on it says.
            tellsOnly: true
        }

        ScrollView {
            id: scroll
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.margins: Theme.spacing
            y: 150
            height: 520
            contentWidth: cards.width
            contentHeight: height
            flickableDirection: Flickable.HorizontalFlick
            // A short row stands in the middle; a long one scrolls from the left. A separator stands between two cards.
            // The row is exactly as high as its cards (each 500 high): the pool puts a card it hands out again at the
            // row's middle, which is then the same place as the top of a card made anew, whether the row is full or
            // emptied for the moment.
            // A card that goes leaves its place empty while the pointer is over the row, and the row stands where it
            // stood meanwhile (the window sets "holding"), so that no card moves under the pointer: a free
            // dispatcher's card that comes meanwhile stands after the others. Once the pointer has gone the cards
            // glide together, and no press lands on them on the way.
            Row {
                id: cards
                property bool holding: false
                readonly property real middle: Math.max(0, (scroll.width - width) / 2)
                // Where the row stands: in the middle of the view, or where it stood when it was held.
                property real standsAt: 0
                property bool glides: false
                x: standsAt
                y: (scroll.height - height) / 2
                height: 500
                spacing: Theme.spacing / 2
                Component.onCompleted: standsAt = middle
                onMiddleChanged: if (!holding) standsAt = middle
                onHoldingChanged: {
                    if (holding)
                        return
                    glides = true
                    standsAt = middle
                    glides = glide.running
                }
                Behavior on standsAt {
                    enabled: cards.glides
                    NumberAnimation {
                        id: glide
                        duration: Theme.motion
                        easing.type: Easing.OutCubic
                        onRunningChanged: if (!running) cards.glides = false
                    }
                }
                move: Transition {
                    id: sliding
                    NumberAnimation { properties: "x"; duration: Theme.motion; easing.type: Easing.OutCubic }
                }
            }
        }
        PressWatch { id: press; anchors.fill: scroll }
        // Takes the presses on the cards while they glide: a press would land on a card that is not where it was seen.
        MouseArea {
            anchors.fill: scroll
            visible: glide.running || sliding.running
        }

        Row {
            id: buyOffer
            anchors.horizontalCenter: parent.horizontalCenter
            anchors.bottom: parent.bottom
            anchors.bottomMargin: Theme.spacing + Theme.lipHeight
            spacing: Theme.gap
            GameButton {
                id: buy
                width: 420
                colour: Theme.premium
                Label {
                    anchors.centerIn: parent
                    anchors.verticalCenterOffset: -Theme.lipHeight / 2
                    color: Theme.onColour
                    wrapMode: Text.NoWrap
                    Script { type: "LocalizedUiText"; fields: ({ localizedStringKey: "UI/States/TrainDispatcher/BuySlot" }) }
                }
            }
        }
    }

    IconButton {
        id: close
        objectName: "DispatcherClose"
        anchors.right: card.right
        anchors.top: card.top
        anchors.rightMargin: -Theme.gap
        anchors.topMargin: -Theme.gap
        Script { type: "UIButton" }
        Script { type: "SfxTrigger"; fields: ({ clipKey: "Sfx_Close" }) }
    }
}
