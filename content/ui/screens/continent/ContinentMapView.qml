import QtQuick
import Lumex
import Lumex.Widgets

// The continent: its picture with a pin for each map fills the screen; the maps' cards stand in a column at the left,
// the picked map's mines and refineries in a panel along the bottom, and the close button, the counters, the
// dispatchers and the factory across the top.
Item {
    id: root
    anchors.fill: parent

    Script {
        type: "ContinentView"
        fields: ({ closeScreenBtn: close, worldMapContainer: picture, mapContinentWidgetContainer: cards,
                   currencyWidgetController: currencies, warehouseWidgetController: warehouse,
                   mapDestinationWidget: destinations, factoryBtn: factory, trainDispatcherWidget: dispatchers,
                   rect: list })
    }

    // The sea round the continent, which also keeps taps off the map below.
    Rectangle { anchors.fill: parent; color: Theme.water }
    MouseArea { anchors.fill: parent }

    // The picture: spawned here, centred in what the list, the bar and the panel leave free.
    Item {
        id: picture
        objectName: "ContinentPicture"
        anchors.left: listCard.right
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.bottom: destinations.top
        anchors.leftMargin: Theme.spacing
        anchors.rightMargin: Theme.spacing
        anchors.topMargin: 240
        anchors.bottomMargin: Theme.spacing
    }

    Card {
        id: listCard
        x: Theme.spacing
        y: Theme.spacing
        width: 560
        height: parent.height - 2 * Theme.spacing

        Heading {
            id: title
            x: Theme.spacing
            y: Theme.spacing
            width: parent.width - 2 * Theme.spacing
            Script { type: "LocalizedUiText"; fields: ({ localizedStringKey: "UI/States/Continent/Title" }) }
        }
        ScrollView {
            id: list
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.top: title.bottom
            anchors.bottom: parent.bottom
            anchors.margins: Theme.spacing
            anchors.bottomMargin: Theme.spacing + Theme.lipHeight
            contentWidth: width
            contentHeight: cards.height
            flickableDirection: Flickable.VerticalFlick
            // Cut only while the cards run past the list: drawing clipped costs the renderer a set of pipelines of its
            // own, which a list that fits has no need of.
            clip: contentHeight > height
            Column {
                id: cards
                width: list.width
                spacing: Theme.gap
            }
        }
    }

    // The picked map: its number and name, and a widget for each of its mines and refineries.
    Card {
        id: destinations
        anchors.left: listCard.right
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: Theme.spacing
        height: 330
        Script {
            type: "MapDestinationWidget"
            fields: ({ destinationWidgetContainer: row, rect: rowScroll, mapName: shownName, mapLevel: shownNumber })
        }

        Row {
            id: heading
            x: Theme.spacing
            y: Theme.gap
            spacing: Theme.gap
            RoundedBox {
                width: 64
                height: 64
                radius: 32
                color: Theme.premium
                anchors.verticalCenter: parent.verticalCenter
                Label {
                    id: shownNumber
                    objectName: "ContinentShownNumber"
                    anchors.centerIn: parent
                    color: Theme.onColour
                }
            }
            Heading {
                id: shownName
                objectName: "ContinentShownName"
                anchors.verticalCenter: parent.verticalCenter
                wrapMode: Text.NoWrap
            }
        }
        ScrollView {
            id: rowScroll
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.top: heading.bottom
            anchors.bottom: parent.bottom
            anchors.leftMargin: Theme.spacing
            anchors.rightMargin: Theme.spacing
            anchors.topMargin: Theme.gap
            anchors.bottomMargin: Theme.gap + Theme.lipHeight
            contentWidth: row.width
            contentHeight: height
            flickableDirection: Flickable.HorizontalFlick
            // As the list: cut only while the widgets run past the panel.
            clip: contentWidth > width
            // Room above for the widgets' marks, which stand out of their corners.
            Row {
                id: row
                y: 14
                spacing: Theme.gap
            }
        }
    }

    // The close button and the currencies; under them the dispatchers, the warehouse and the factory, so that both
    // rows fit beside the list from 4:3 on.
    Row {
        id: topRow
        anchors.right: parent.right
        anchors.rightMargin: Theme.spacing
        y: Theme.spacing
        spacing: Theme.gap
        layoutDirection: Qt.RightToLeft

        IconButton {
            id: close
            objectName: "ContinentClose"
            Script { type: "UIButton" }
            Script { type: "SfxTrigger"; fields: ({ clipKey: "Sfx_Close" }) }
        }
        CurrencyBar {
            id: currencies
            objectName: "ContinentCurrencyWidgets"
            anchors.verticalCenter: parent.verticalCenter
            currencies: [10, 9]
        }
    }
    Row {
        anchors.right: parent.right
        anchors.rightMargin: Theme.spacing
        y: topRow.y + topRow.height + Theme.gap
        spacing: Theme.gap
        layoutDirection: Qt.RightToLeft

        IconButton {
            id: factory
            objectName: "ContinentFactory"
            iconName: "Icon_Factory"
            colour: Theme.premium
            anchors.verticalCenter: parent.verticalCenter
            Script { type: "UIButton" }
            Script { type: "SfxTrigger"; fields: ({ clipKey: "Sfx_Click" }) }
        }
        DispatcherPanel {
            id: dispatchers
            objectName: "ContinentDispatcherWidget"
            anchors.verticalCenter: parent.verticalCenter
        }
        WarehouseBar {
            id: warehouse
            objectName: "ContinentWarehouseWidget"
            anchors.verticalCenter: parent.verticalCenter
        }
    }
}
