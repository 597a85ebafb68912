#include "updater/upd_texts.h"

namespace {

using Table = const char* const[k_updTextCount];

constexpr Table k_english = {
    "Get It",
    "Not Now",
    "An update is available.\n\nYou can download and install a new version now.",
    "Check Online",
    "Could not connect to the update server.\n\nPlease check your Internet connection, or "
    "click the Check Online\nbutton below to manually check for an update in a web browser.",
    "Finish",
    "No update is available at this time.",
    "Connecting to server. Retry #%i...",
    "Cancel",
    "Connecting to server...",
    "Error",
    "Downloading file\u2026",
    "Check for Updates",
    "Check for update automatically",
    "No update server is configured.",
    "The update was saved as:\n%1",
};

constexpr Table k_german = {
    "Laden",
    "Nicht jetzt",
    "Ein Update ist verf\u00fcgbar.\n\nSie k\u00f6nnen jetzt eine neue Version herunterladen "
    "und installieren.",
    "Online pr\u00fcfen",
    "Keine Verbindung zum Update-Server.\n\nBitte pr\u00fcfen Sie Ihre Internetverbindung, "
    "oder klicken Sie unten\nauf Online pr\u00fcfen, um im Webbrowser selbst nach einem Update "
    "zu suchen.",
    "Fertig",
    "Zurzeit ist kein Update verf\u00fcgbar.",
    "Verbindung zum Server. Versuch Nr. %i...",
    "Abbrechen",
    "Verbindung zum Server...",
    "Fehler",
    "Datei wird heruntergeladen\u2026",
    "Nach Updates suchen",
    "Automatisch nach Updates suchen",
    "Es ist kein Update-Server eingerichtet.",
    "Das Update wurde gespeichert unter:\n%1",
};

constexpr Table k_spanish = {
    "Obtener",
    "Ahora no",
    "Hay una actualizaci\u00f3n disponible.\n\nPuede descargar e instalar una nueva versi\u00f3n "
    "ahora.",
    "Buscar en l\u00ednea",
    "No se pudo conectar con el servidor de actualizaciones.\n\nCompruebe su conexi\u00f3n a "
    "Internet o haga clic en Buscar en l\u00ednea\npara buscar una actualizaci\u00f3n en un "
    "navegador web.",
    "Terminar",
    "No hay ninguna actualizaci\u00f3n disponible en este momento.",
    "Conectando con el servidor. Reintento n.\u00ba %i...",
    "Cancelar",
    "Conectando con el servidor...",
    "Error",
    "Descargando archivo\u2026",
    "Buscar actualizaciones",
    "Buscar actualizaciones autom\u00e1ticamente",
    "No hay ning\u00fan servidor de actualizaciones configurado.",
    "La actualizaci\u00f3n se guard\u00f3 en:\n%1",
};

constexpr Table k_french = {
    "Obtenir",
    "Pas maintenant",
    "Une mise \u00e0 jour est disponible.\n\nVous pouvez t\u00e9l\u00e9charger et installer une "
    "nouvelle version maintenant.",
    "V\u00e9rifier en ligne",
    "Impossible de se connecter au serveur de mises \u00e0 jour.\n\nV\u00e9rifiez votre "
    "connexion Internet, ou cliquez sur V\u00e9rifier en ligne\npour rechercher une mise \u00e0 "
    "jour dans un navigateur web.",
    "Terminer",
    "Aucune mise \u00e0 jour n'est disponible pour le moment.",
    "Connexion au serveur. Nouvel essai n\u00b0 %i...",
    "Annuler",
    "Connexion au serveur...",
    "Erreur",
    "T\u00e9l\u00e9chargement du fichier\u2026",
    "Rechercher des mises \u00e0 jour",
    "Rechercher automatiquement les mises \u00e0 jour",
    "Aucun serveur de mises \u00e0 jour n'est configur\u00e9.",
    "La mise \u00e0 jour a \u00e9t\u00e9 enregistr\u00e9e sous :\n%1",
};

constexpr Table k_italian = {
    "Scarica",
    "Non ora",
    "\u00c8 disponibile un aggiornamento.\n\n\u00c8 possibile scaricare e installare ora una "
    "nuova versione.",
    "Verifica online",
    "Impossibile connettersi al server degli aggiornamenti.\n\nControllare la connessione a "
    "Internet, oppure fare clic su Verifica online\nper cercare un aggiornamento in un browser "
    "web.",
    "Fine",
    "Al momento non \u00e8 disponibile alcun aggiornamento.",
    "Connessione al server. Tentativo n. %i...",
    "Annulla",
    "Connessione al server...",
    "Errore",
    "Download del file\u2026",
    "Verifica aggiornamenti",
    "Verifica automaticamente gli aggiornamenti",
    "Nessun server di aggiornamento configurato.",
    "L'aggiornamento \u00e8 stato salvato in:\n%1",
};

constexpr Table k_dutch = {
    "Ophalen",
    "Niet nu",
    "Er is een update beschikbaar.\n\nU kunt nu een nieuwe versie downloaden en installeren.",
    "Online controleren",
    "Kan geen verbinding maken met de updateserver.\n\nControleer uw internetverbinding, of "
    "klik hieronder op Online controleren\nom in een webbrowser zelf naar een update te zoeken.",
    "Voltooien",
    "Er is op dit moment geen update beschikbaar.",
    "Verbinding met server. Poging %i...",
    "Annuleren",
    "Verbinding met server...",
    "Fout",
    "Bestand downloaden\u2026",
    "Controleren op updates",
    "Automatisch controleren op updates",
    "Er is geen updateserver ingesteld.",
    "De update is opgeslagen als:\n%1",
};

constexpr Table k_chinese = {
    "\u83b7\u53d6",
    "\u4ee5\u540e\u518d\u8bf4",
    "\u6709\u53ef\u7528\u7684\u66f4\u65b0\u3002\n\n\u60a8\u73b0\u5728\u53ef\u4ee5\u4e0b\u8f7d"
    "\u5e76\u5b89\u88c5\u65b0\u7248\u672c\u3002",
    "\u5728\u7ebf\u68c0\u67e5",
    "\u65e0\u6cd5\u8fde\u63a5\u5230\u66f4\u65b0\u670d\u52a1\u5668\u3002\n\n\u8bf7\u68c0\u67e5"
    "\u60a8\u7684\u4e92\u8054\u7f51\u8fde\u63a5\uff0c\u6216\u5355\u51fb\u4e0b\u9762\u7684"
    "\u201c\u5728\u7ebf\u68c0\u67e5\u201d\n\u6309\u94ae\u5728\u7f51\u9875\u6d4f\u89c8\u5668"
    "\u4e2d\u624b\u52a8\u68c0\u67e5\u66f4\u65b0\u3002",
    "\u5b8c\u6210",
    "\u76ee\u524d\u6ca1\u6709\u53ef\u7528\u7684\u66f4\u65b0\u3002",
    "\u6b63\u5728\u8fde\u63a5\u670d\u52a1\u5668\u3002\u7b2c %i \u6b21\u91cd\u8bd5...",
    "\u53d6\u6d88",
    "\u6b63\u5728\u8fde\u63a5\u670d\u52a1\u5668...",
    "\u9519\u8bef",
    "\u6b63\u5728\u4e0b\u8f7d\u6587\u4ef6\u2026",
    "\u68c0\u67e5\u66f4\u65b0",
    "\u81ea\u52a8\u68c0\u67e5\u66f4\u65b0",
    "\u672a\u914d\u7f6e\u66f4\u65b0\u670d\u52a1\u5668\u3002",
    "\u66f4\u65b0\u5df2\u4fdd\u5b58\u5230\uff1a\n%1",
};

}  // namespace

const char* UpdText(uint32_t languageId, int index) {
    if (index < 1 || index > k_updTextCount) return "";
    const char* const* table = k_english;
    switch (languageId) {
        case 1031:
            table = k_german;
            break;
        case 1034:
            table = k_spanish;
            break;
        case 1036:
            table = k_french;
            break;
        case 1040:
            table = k_italian;
            break;
        case 1043:
            table = k_dutch;
            break;
        case 2052:
            table = k_chinese;
            break;
        default:
            break;
    }
    return table[index - 1];
}
