import QtQuick
import Lumex

// The frame of a destination's screen over the map: the card that slides in at the top left and holds what the
// screen declares inside the frame, the top bar with the warehouse, the currencies and the way out, and the tray of
// the map's trains that rises from the bottom. The card's animator is "Show", "Hide", "ShowTrains" and "Locked" over a
// card layer and a train layer; a view's Script takes the frame's parts by the names below.
Item {
    id: frame
    anchors.fill: parent

    property alias animator: animator
    property alias closeButton: close
    property alias warehouse: warehouse
    property alias currencies: currencies
    property alias trains: trains
    // Stands in for the map when the screen opens without it.
    property alias backdrop: backdrop
    // What stands in the tray in place of the trains, such as a claim button.
    property alias trayContent: trayExtras.data
    default property alias cardContent: cardSlot.data
    property real cardWidth: 580
    property real cardHeight: 400
    // The width of one top-bar counter and its gap.
    readonly property real counterRoom: 250 + Theme.gap
    readonly property alias card: cardFace
    readonly property alias tray: tray

    StateAnimator {
        id: animator
        parameters: [{ Name: "Show" }, { Name: "Hide" }, { Name: "ShowTrains" }, { Name: "Locked", Kind: "Bool" }]
        layers: [{
            Name: "Card", Entry: "Hidden",
            States: [
                { Name: "Hidden", Tag: "" },
                { Name: "Show", Tag: "show", Duration: 0.25, Next: "ShowStatic" },
                { Name: "ShowStatic", Tag: "ShowStatic" },
                { Name: "Hide", Tag: "hide", Duration: 0.2, Next: "Hidden" }
            ],
            Transitions: [{ From: "Any", To: "Show", Trigger: "Show" }, { From: "Any", To: "Hide", Trigger: "Hide" }]
        }, {
            Name: "Trains", Entry: "Hidden",
            States: [
                { Name: "Hidden", Tag: "" },
                { Name: "Show", Tag: "show", Duration: 0.3, Next: "ShowStatic" },
                { Name: "ShowStatic", Tag: "ShowStatic" },
                { Name: "Hide", Tag: "hide", Duration: 0.2, Next: "Hidden" }
            ],
            Transitions: [
                { From: "Any", To: "Show", Trigger: "Show", Conditions: [{ Parameter: "Locked", Test: "IsFalse" }] },
                { From: "Any", To: "Show", Trigger: "ShowTrains", Conditions: [{ Parameter: "Locked", Test: "IsFalse" }] },
                { From: "Any", To: "Hide", Trigger: "Hide" }
            ]
        }]
    }

    // How far each part has come in: 0 hidden, 1 shown.
    function shown(state, progress) {
        return state === "Show" ? progress : state === "ShowStatic" ? 1 : state === "Hide" ? 1 - progress : 0
    }
    readonly property real cardIn: shown(animator.layerStates[0] || "", animator.layerProgress[0] || 0)
    readonly property real trainsIn: shown(animator.layerStates[1] || "", animator.layerProgress[1] || 0)

    Rectangle { id: backdrop; anchors.fill: parent; color: Theme.grass; visible: false }

    Card {
        id: cardFace
        // What a taught step speaks of stays in sight beside the narrator.
        Script { type: "OnboardingKeepClearComponent" }
        // A toast drops in beside the card rather than over it.
        Component.onCompleted: ToastRoom.keepBeside(this)
        Component.onDestruction: ToastRoom.release(this)
        x: Theme.spacing - (width + 2 * Theme.spacing) * (1 - frame.cardIn)
        // Below the top bar where a narrow screen leaves the bar no room beside the card. The bar keeps room for one
        // more counter, as a reward that flies in shows for a moment, so that the card does not jump when it comes.
        y: topRow.x - frame.counterRoom < Theme.spacing + frame.cardWidth + Theme.gap ? topRow.y + topRow.height + Theme.gap
                                                                                        : Theme.spacing
        width: frame.cardWidth
        height: frame.cardHeight
        // A card taller than the room above the raised tray, as on a 4:3 screen below the top bar, is drawn smaller
        // so that none of it lies under the trains.
        readonly property real room: frame.height - tray.height - Theme.gap - y
        transformOrigin: Item.TopLeft
        scale: height > room && room > 0 ? room / height : 1
        Item { id: cardSlot; anchors.fill: parent }
    }

    // The top bar: the warehouse, the screen's currencies, and the way out.
    Row {
        id: topRow
        anchors.right: parent.right
        anchors.rightMargin: Theme.spacing
        y: Theme.spacing
        spacing: Theme.gap
        WarehouseBar { id: warehouse; anchors.verticalCenter: parent.verticalCenter }
        CurrencyBar { id: currencies; anchors.verticalCenter: parent.verticalCenter; momentRoom: moment }
        IconButton {
            id: close
            Script { type: "OnboardingButtonLift" }
            Script { type: "UIButton"; fields: ({ activationListener: close }) }
        }
    }
    // The room the bar keeps at its left for a currency that shows for a moment.
    Row {
        id: moment
        anchors.right: topRow.left
        anchors.rightMargin: Theme.gap
        anchors.verticalCenter: topRow.verticalCenter
        height: 72
        spacing: Theme.gap
        layoutDirection: Qt.RightToLeft
    }

    // The trains of the map.
    Tray {
        id: tray
        anchors.left: parent.left
        anchors.right: parent.right
        height: 420
        y: parent.height - height * frame.trainsIn

        Item {
            id: trains
            anchors.fill: parent
            Script { type: "OnboardingKeepClearComponent" }
            Script {
                type: "TrainsScrollSubView"
                fields: ({ trainsContainer: cards, trainsPositionContainer: places, actionDescription: heading,
                           noAvailableTrainsText: noTrains, scrollContainer: content, pressWatch: press,
                           visitShopSection: visitShop, visitShopButton: visitShopButton,
                           visitShopText: visitShopText })
            }
            Label {
                id: heading
                y: -Theme.gap / 2
                width: parent.width
                height: 52
                color: Theme.onColour
                font.pixelSize: Theme.largeTextSize
                wrapMode: Text.NoWrap
            }
            ScrollView {
                id: scroll
                anchors.fill: parent
                anchors.topMargin: 64
                contentWidth: content.width
                contentHeight: height
                flickableDirection: Flickable.HorizontalFlick
                Item {
                    id: content
                    readonly property string kind: "Group"
                    width: places.width
                    height: scroll.height
                    Row { id: places; readonly property string kind: "Group"; spacing: Theme.spacing; y: 14; height: 310 }
                    Item { id: cards; y: 14; width: places.width; height: 310 }
                }
            }
            PressWatch { id: press; anchors.fill: scroll }
            Label {
                id: noTrains
                anchors.centerIn: parent
                width: parent.width - 4 * Theme.spacing
                horizontalAlignment: Text.AlignHCenter
                visible: false
                color: Theme.onColour
            }
            // Where no train of the map has the kind the place needs: the way to the shop's trains.
            Column {
                id: visitShop
                anchors.centerIn: parent
                width: parent.width - 4 * Theme.spacing
                spacing: Theme.spacing
                visible: false
                Label {
                    id: visitShopText
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    color: Theme.onColour
                }
                GameButton {
                    id: visitShopButton
                    objectName: "visitShop"
                    width: 340
                    anchors.horizontalCenter: parent.horizontalCenter
                    Icon {
                        key: "Icon_Shop"
                        width: 64
                        height: 64
                        anchors.centerIn: parent
                        anchors.verticalCenterOffset: (visitShopButton.pressed ? 0 : -Theme.lipHeight) / 2
                    }
                }
            }
        }
        Item { id: trayExtras; anchors.fill: parent }
    }
}
