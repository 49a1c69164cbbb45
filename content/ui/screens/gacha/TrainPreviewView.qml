import QtQuick
import Lumex
import Lumex.Widgets

// An offer of the store over the depot, filling the window: the crate's own card with its buy buttons at the left,
// the selected train on the turntable in the middle with arrows to step through the cards, and a band along the
// bottom with every card the offer can give. The top bar and the close button stand at the top right. Dragging across
// the picture turns the turntable.
Item {
    id: root
    anchors.fill: parent

    Script {
        type: "TrainPreviewView"
        fields: ({ headerTitle: title, possibleRewardText: possible, closeBtn: close, nextBtn: next,
                   previousBtn: previous, cameraOutput: output, rotationController: turntable,
                   trainScrollbarContainer: cards, trainScrollView: scroll, currencyWidgetController: currencies, gachaWidgetContainer: offer,
                   mapDropdown: mapChoice, splashScreen: splash, cameraRotationSpeed: 10 })
    }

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

    RoundedBox {
        x: Theme.spacing
        y: Theme.spacing
        width: title.implicitWidth + 2 * Theme.spacing
        height: Theme.controlHeight
        radius: height / 2
        color: Theme.tray
        opacity: 0.92
        Heading {
            id: title
            anchors.centerIn: parent
            color: Theme.onColour
            wrapMode: Text.NoWrap
        }
    }
    Row {
        anchors.right: parent.right
        anchors.rightMargin: Theme.spacing
        y: Theme.spacing
        spacing: Theme.gap
        CurrencyBar { id: currencies; currencies: [10, 9]; anchors.verticalCenter: parent.verticalCenter }
        IconButton { id: close; Script { type: "UIButton" } }
    }

    // The map choice, which this screen does not use and keeps out of sight.
    Item {
        id: mapChoice
        visible: false
        Script { type: "DropdownComponent"; fields: ({ dropdown: maps, selectedIndexText: mapNumber }) }
        Dropdown { id: maps }
        Label { id: mapNumber }
    }

    // The crate's card, between the top bar and the band of cards.
    Item {
        id: offer
        x: Theme.spacing
        y: Theme.spacing + Theme.controlHeight + Theme.spacing
        width: 360
        height: 500
    }
    IconButton {
        id: previous
        iconName: "Icon_ArrowLeft"
        colour: Theme.premium
        x: offer.x + offer.width + Theme.spacing
        y: offer.y + (offer.height - height) / 2
        Script { type: "UIButton" }
        Script { type: "SfxTrigger"; fields: ({ clipKey: "Sfx_Click" }) }
    }
    IconButton {
        id: next
        iconName: "Icon_ArrowRight"
        colour: Theme.premium
        anchors.right: parent.right
        anchors.rightMargin: Theme.spacing
        y: previous.y
        Script { type: "UIButton" }
        Script { type: "SfxTrigger"; fields: ({ clipKey: "Sfx_Click" }) }
    }

    Tray {
        id: band
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: 420
        Label {
            id: possible
            y: -Theme.gap / 2
            width: parent.width
            color: Theme.onColour
            font.pixelSize: Theme.largeTextSize
            wrapMode: Text.NoWrap
            elide: Text.ElideRight
        }
        ScrollView {
            id: scroll
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            height: 310
            contentWidth: cards.width
            contentHeight: height
            flickableDirection: Flickable.HorizontalFlick
            // A short row stands in the middle; a long one scrolls from the left.
            Row {
                id: cards
                readonly property string kind: "Group"
                x: Math.max(0, (scroll.width - width) / 2)
                spacing: Theme.gap
            }
        }
    }
}
