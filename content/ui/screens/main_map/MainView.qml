import QtQuick
import Lumex
import Lumex.Widgets

// The main map's interface over the world: the level top left, the warehouse and the currencies top right, the
// tracked quest bottom left and the way to the other screens bottom right. Taps between them reach the map.
Item {
    id: root
    anchors.fill: parent

    Script {
        type: "MainView"
        fields: ({ btnShop: shop, btnSettings: settings, btnQuestLog: questLog, btnAchievements: achievements,
                   btnMegaBox: megaBox, btnDepotPreview: depot, currencyWidgetController: currencies,
                   warehouseWidgetController: warehouse, gatchaChestWidget: chests, questWidgetContainer: quest,
                   switchMapButton: continent, playerLevelWidget: level,
                   trainDispatcherWidget: dispatchers, battlePassWidget: battlePass, liveOpsWidget: liveOps,
                   btnOffer: offer, offerTimer: offerTimer })
    }

    PlayerLevelBadge {
        id: level
        x: Theme.spacing
        y: Theme.spacing
    }
    IconButton {
        id: settings
        iconName: "Icon_Settings"
        colour: Theme.neutral
        x: Theme.spacing
        y: level.y + level.height + Theme.gap
        Script { type: "UIButton" }
    }

    // The season's button: its picture, the points against the current stage, and a dot while a reward waits.
    Item {
        id: battlePass
        x: Theme.spacing
        y: settings.y + settings.height + Theme.spacing
        width: 150
        height: 150 + 48
        Script {
            type: "BattlePassWidgetMainScreen"
            fields: ({ button: passTile, buttonImage: passPicture, iconStrokeGroup: passPoints, amountText: passAmount,
                       progressBar: passBar, completed: passDot })
        }
        NotificationTile {
            id: passTile
            objectName: "MainBattlePass"
            width: 150
            height: 150
            captionKey: "UI/States/MainScreen/BattlePass"
            AddressableIcon { id: passPicture; anchors.horizontalCenter: parent.horizontalCenter; y: 14; width: 76; height: 76 }
        }
        RoundedBox {
            id: passDot
            width: 40
            height: 40
            x: passTile.width - width * 0.7
            y: -height * 0.3
            radius: width / 2
            color: Theme.stop
            borderColor: Theme.card
            borderWidth: 4
        }
        // Wider than the tile, so that four-figure points stay clear of the icon.
        Item {
            anchors.bottom: parent.bottom
            width: 200
            height: 40
            MeterBar {
                id: passBar
                anchors.left: passPoints.horizontalCenter
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                height: 32
            }
            Label {
                id: passAmount
                anchors.left: passPoints.right
                anchors.right: passBar.right
                anchors.verticalCenter: passBar.verticalCenter
                horizontalAlignment: Text.AlignHCenter
                font.pixelSize: 22
                color: Theme.ink
                wrapMode: Text.NoWrap
            }
            IconStrokeGroup { id: passPoints; width: 48; height: 48; anchors.verticalCenter: parent.verticalCenter }
        }
    }

    // The live event's button: its picture over the time its period has left, grey while it is only announced, and
    // a dot while a reward waits or the running event has not been opened yet. The picture and the clock come grey
    // as they are read, and draw with the tiles beside them: greyed by a shader, each would be a layer of its own
    // and a draw apart at every frame of the map.
    Item {
        id: liveOps
        x: battlePass.visible ? battlePass.x + battlePass.width + Theme.spacing : battlePass.x
        y: battlePass.y
        width: 150
        height: 150 + 48
        Script {
            type: "LiveOpsWidgetMainScreen"
            fields: ({ button: eventTile, bgPanelImage: eventClock, buttonImage: eventPicture, timer: eventTimer })
        }
        NotificationTile {
            id: eventTile
            objectName: "MainLiveOps"
            width: 150
            height: 150
            captionKey: "UI/States/MainScreen/LiveOps"
            AddressableIcon {
                id: eventPicture
                anchors.horizontalCenter: parent.horizontalCenter
                y: 14
                width: 76
                height: 76
                drawnAsPicture: true
            }
        }
        Row {
            anchors.bottom: parent.bottom
            anchors.horizontalCenter: eventTile.horizontalCenter
            height: 40
            spacing: 4
            Icon {
                id: eventClock
                key: "Icon_Clock"
                width: 32
                height: 32
                drawnAsPicture: true
                anchors.verticalCenter: parent.verticalCenter
                Script { type: "UIAddressableImage" }
            }
            Label {
                id: eventTimer
                anchors.verticalCenter: parent.verticalCenter
                font.pixelSize: 22
                color: Theme.onColour
                style: Text.Outline
                styleColor: Theme.ink
                wrapMode: Text.NoWrap
            }
        }
    }

    Row {
        id: counters
        anchors.right: parent.right
        anchors.rightMargin: Theme.spacing
        y: Theme.spacing + 12
        spacing: Theme.gap
        layoutDirection: Qt.RightToLeft

        CurrencyBar {
            id: currencies
            objectName: "MainCurrencyWidgets"
            currencies: [10, 9]
            momentRoom: moment
        }
        WarehouseBar {
            id: warehouse
            objectName: "MainWarehouseWidget"
        }
    }

    // The room the counters keep at their left for a currency that shows for a moment.
    Row {
        id: moment
        anchors.right: counters.left
        anchors.rightMargin: Theme.gap
        anchors.verticalCenter: counters.verticalCenter
        height: 72
        spacing: Theme.gap
        layoutDirection: Qt.RightToLeft
    }

    // The continent's dispatchers, under the counters.
    DispatcherPanel {
        id: dispatchers
        objectName: "MainDispatcherWidget"
        anchors.right: parent.right
        anchors.rightMargin: Theme.spacing
        y: Theme.spacing + 12 + 100
    }

    Item {
        id: quest
        anchors.left: parent.left
        anchors.leftMargin: Theme.spacing
        anchors.bottom: parent.bottom
        anchors.bottomMargin: Theme.spacing
        width: 560
        height: 170
    }

    Item {
        id: chests
        anchors.left: parent.left
        anchors.leftMargin: Theme.spacing
        anchors.bottom: quest.top
        anchors.bottomMargin: Theme.gap
        width: 150
        height: 150
        Script { type: "GatchaChestWidget"; fields: ({ gatchaAmountText: chestCount, gatchaChestButton: chestButton }) }

        NotificationTile {
            id: chestButton
            anchors.fill: parent
            iconName: "Icon_Chest_Gold"
            variant: "premium"
            captionKey: "UI/States/MainScreen/Chests"
        }
        Label {
            id: chestCount
            anchors.right: parent.right
            anchors.top: parent.top
            anchors.margins: 10
            color: Theme.onColour
            font.pixelSize: Theme.smallTextSize
        }
    }

    // The timed offer of the highest priority, over the shop's button, with the time it has left.
    Item {
        id: offer
        readonly property string kind: "Button"
        property string text: ""
        property bool dimmed: false
        // Held down from its press until the answer comes.
        property bool waiting: false
        property string variant: ""
        readonly property bool pressed: offerTouch.pressed
        signal clicked()
        anchors.left: buttons.left
        anchors.bottom: buttons.top
        anchors.bottomMargin: Theme.gap
        width: 150
        height: 150
        Script { type: "UIIconButton"; fields: ({ addressableImage: offerImage }) }
        Script { type: "SfxTrigger"; fields: ({ clipKey: "Sfx_Click" }) }

        Card {
            anchors.fill: parent
            colour: Theme.premium
            scale: offer.pressed ? 0.95 : 1
            Behavior on scale { NumberAnimation { duration: Theme.shortMotion } }
            Icon { key: "Icon_Gift"; anchors.fill: offerImage; visible: !offerImage.visible }
            AddressableIcon { id: offerImage; anchors.horizontalCenter: parent.horizontalCenter; y: 14; width: 76; height: 76 }
            Label {
                id: offerTimer
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.bottom: parent.bottom
                anchors.bottomMargin: Theme.lipHeight + 10
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.NoWrap
                fontSizeMode: Text.HorizontalFit
                minimumPixelSize: 22
                font.pixelSize: Theme.smallTextSize
                color: Theme.onColour
            }
        }
        MouseArea {
            id: offerTouch
            anchors.fill: parent
            enabled: offer.enabled
            onClicked: offer.clicked()
        }
    }

    Row {
        id: buttons
        anchors.right: parent.right
        anchors.rightMargin: Theme.spacing
        anchors.bottom: parent.bottom
        anchors.bottomMargin: Theme.spacing
        spacing: Theme.gap

        NotificationTile { id: shop; iconName: "Icon_Shop"; captionKey: "UI/States/MainScreen/Shop" }
        NotificationTile { id: megaBox; iconName: "Icon_MegaBox"; captionKey: "UI/States/MainScreen/MegaBox" }
        NotificationTile {
            id: achievements
            iconName: "Icon_Trophy"
            captionKey: "UI/States/MainScreen/Achievements"
        }
        NotificationTile { id: questLog; iconName: "Icon_Quests"; captionKey: "UI/States/MainScreen/Quests" }
        NotificationTile { id: depot; iconName: "Icon_Depot"; captionKey: "UI/States/MainScreen/Depot" }
        NotificationTile { id: continent; iconName: "Icon_Continent"; captionKey: "UI/States/MainScreen/Continent" }
    }
}
