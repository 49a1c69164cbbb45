import QtQuick
import Lumex
import Lumex.Widgets

// The depot: a tab per map along the top, the trains of the chosen map in rows below, the counters and the close at
// the top right. It fills the window.
Item {
    id: root
    anchors.fill: parent

    Script {
        type: "TrainStationView"
        fields: ({ CloseButton: close, InUseCardContainer: cards, CurrencyWidgetController: currencies,
                   TabContainer: tabs })
    }

    Rectangle {
        anchors.fill: parent
        gradient: Gradient {
            GradientStop { position: 0; color: "#31495c" }
            GradientStop { position: 1; color: Theme.tray }
        }
        MouseArea { anchors.fill: parent }
    }

    Heading {
        id: title
        x: Theme.spacing
        y: Theme.spacing
        height: Theme.controlHeight
        verticalAlignment: Text.AlignVCenter
        color: Theme.onColour
        text: "Depot"
    }
    Row {
        anchors.right: parent.right
        anchors.rightMargin: Theme.spacing
        y: Theme.spacing
        spacing: Theme.gap
        CurrencyBar { id: currencies; currencies: [10, 9]; anchors.verticalCenter: parent.verticalCenter }
        IconButton { id: close; Script { type: "UIButton" } }
    }
    Row {
        id: tabs
        readonly property string kind: "Group"
        x: Theme.spacing
        y: title.y + title.height + Theme.spacing
        spacing: Theme.gap
    }
    ScrollView {
        id: scroll
        x: Theme.spacing
        y: tabs.y + Theme.controlHeight + Theme.spacing
        width: parent.width - 2 * Theme.spacing
        height: parent.height - y - Theme.spacing
        contentWidth: width
        contentHeight: cards.height
        flickableDirection: Flickable.VerticalFlick
        // As many columns as trains of their own width fit, each card widened to share the row's width, so that no
        // empty band is left at the right whatever the window's shape.
        Flow {
            id: cards
            readonly property string kind: "Group"
            readonly property int narrowestCard: 360
            readonly property int columns: Math.max(1, Math.floor((width + spacing) / (narrowestCard + spacing)))
            readonly property real cardWidth: Math.floor((width - (columns - 1) * spacing) / columns)
            width: scroll.width
            spacing: Theme.spacing
            function fit() {
                for (let index = 0; index < children.length; ++index) {
                    children[index].width = cardWidth
                }
            }
            onChildrenChanged: fit()
            onCardWidthChanged: fit()
        }
    }
}
